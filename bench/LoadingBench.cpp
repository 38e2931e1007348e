// Loading costs at three sizes (10, 1 000 and 10 000 entries): the decision graph from its two
// story files and the text table, both from generated files of the real format; and the
// player profile written and read back. Each also reports the bytes its input has and the
// peak of the heap it used on top of what was held before (bytes_peak), and for the graph
// what its result holds (bytes_kept).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "engine/content/Content.h"
#include "game/loca/CompactTexts.h"
#include "game/loca/LocaJsonParser.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/story/DecisionTreeDefinition.h"

namespace {

namespace fs = std::filesystem;

std::string Id(int i) {
    char id[16];
    std::snprintf(id, sizeof id, "dec_%05d", i);
    return id;
}

// A story of `count` decisions: each after one or two earlier ones, every other blocking its
// neighbour, every fifth requiring one further back; and the screens of each, shaped like the
// shipped story files.
struct StoryFiles {
    fs::path root;
    size_t bytes = 0;

    explicit StoryFiles(int count) {
        root = fs::temp_directory_path() / ("yandrel-bench-story-" + std::to_string(count));
        fs::create_directories(root / "Resources/DecisionData");
        fs::create_directories(root / "Resources/ScreenData");
        std::string decisions = "{\n  \"DecisionData\": [\n";
        std::string screens = "{\n  \"DecisionScreensData\": [\n";
        for (int i = 0; i < count; ++i) {
            const auto list = [](std::initializer_list<int> ids) {
                std::string s = "[";
                for (int id : ids) {
                    if (id < 0) continue;
                    s += (s.size() > 1 ? ", \"" : "\"") + Id(id) + "\"";
                }
                return s + "]";
            };
            const int parent = i == 0 ? -1 : (i - 1) / 2;
            decisions += std::string(i ? ",\n" : "") + "    { \"Id\": \"" + Id(i) +
                         "\", \"ParentDecisions\": " + list({parent, i > 2 ? parent - 1 : -1}) +
                         ", \"BlockingDecisions\": " + list({i % 2 && i + 1 < count ? i + 1 : -1}) +
                         ", \"RequiredDecisions\": " + list({i % 5 == 0 && i > 10 ? i - 10 : -1}) + " }";
            char level[16];
            std::snprintf(level, sizeof level, "Lvl_%03d%c", (i / 26) % 1000, 'A' + i % 26);
            // Written as the shipped screens file is: most decisions lead on to a level
            // without a comics (null), every fourth shows one first, and every fiftieth
            // ends the story with an ending comics and an empty next level.
            const bool ending = i % 50 == 49;
            const std::string next = ending ? "\"\"" : "\"" + std::string(level) + "\"";
            const std::string comics = ending ? "\"end_" + Id(i) + "\""
                                       : i % 4 == 0 ? "\"com_" + Id(i) + "\""
                                                    : std::string("null");
            screens += std::string(i ? ",\n" : "") + "    { \"Id\": \"" + Id(i) +
                       "\", \"CurrentLevelScreenId\": \"" + level + "\", \"NextLevelScreenId\": " + next +
                       ", \"NextComicsScreenId\": " + comics + " }";
        }
        decisions += "\n  ]\n}\n";
        screens += "\n  ]\n}\n";
        std::ofstream(root / "Resources/DecisionData/decisions_bench.json") << decisions;
        std::ofstream(root / "Resources/ScreenData/screens_bench.json") << screens;
        bytes = decisions.size() + screens.size();
    }
    ~StoryFiles() { fs::remove_all(root); }
};

void BM_DecisionGraphLoad(benchmark::State& state) {
    const std::string previous = engine::Content::Root();
    StoryFiles files(static_cast<int>(state.range(0)));
    engine::Content::SetRoot(files.root.string());
    long long peak = 0;
    long long kept = 0;
    for (auto _ : state) {
        ResetPeakBytes();
        const long long before = AllocatedBytes();
        auto graph = yandrel::DecisionTreeDefinition::InitFrom("DecisionData/decisions_bench",
                                                               "ScreenData/screens_bench");
        benchmark::DoNotOptimize(graph.get());
        peak = std::max(peak, PeakAllocatedBytes() - before);
        kept = AllocatedBytes() - before;
    }
    engine::Content::SetRoot(previous);
    state.counters["bytes"] = static_cast<double>(files.bytes);
    state.counters["bytes_peak"] = static_cast<double>(peak);
    state.counters["bytes_kept"] = static_cast<double>(kept);  // the graph itself
}
BENCHMARK(BM_DecisionGraphLoad)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A text table of `count` entries in each of its two sheets, in three languages.
std::string TextTable(int count) {
    std::string json = "{\n";
    for (const char* sheet : {"static_loca", "dynamic_loca"}) {
        json += std::string(json.size() > 2 ? ",\n" : "") + "  \"" + sheet + "\": {\n";
        for (int i = 0; i < count; ++i) {
            json += std::string(i ? ",\n" : "") + "    \"loc_" + sheet + "_" + std::to_string(i) +
                    "\": { \"SK\": \"Ťukni na trávu a postava tam dôjde č. " + std::to_string(i) +
                    "\", \"CZ\": \"Ťukni na trávu a postava tam dojde č. " + std::to_string(i) +
                    "\", \"EN\": \"Tap the grass and the figure walks there, no. " + std::to_string(i) +
                    "\" }";
        }
        json += "\n  }";
    }
    return json + "\n}\n";
}

void BM_TextTableLoad(benchmark::State& state) {
    const std::string json = TextTable(static_cast<int>(state.range(0)));
    const yandrel::LocaJsonParser parser("SK");
    long long peak = 0;
    for (auto _ : state) {
        ResetPeakBytes();
        const long long before = AllocatedBytes();
        auto table = parser.Parse(json, "static_loca");
        benchmark::DoNotOptimize(table.size());
        peak = std::max(peak, PeakAllocatedBytes() - before);
    }
    state.counters["bytes"] = static_cast<double>(json.size());
    state.counters["bytes_peak"] = static_cast<double>(peak);
}
BENCHMARK(BM_TextTableLoad)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same table as the start reads it natively: the language's compact table (both sheets),
// checked against the hash of the authored table's bytes.
void BM_CompactTextsLoad(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string json = TextTable(count);
    const std::string hash = yandrel::CompactTexts::HashText(yandrel::CompactTexts::HashOf(json));
    std::string compact = "yandrel-texts 1 SK " + hash + "\n";
    for (const char* sheet : {"static_loca", "dynamic_loca"}) {
        compact += std::string(sheet) + " " + std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i)
            compact += "loc_" + std::string(sheet) + "_" + std::to_string(i) + "\tŤukni na trávu a postava tam dôjde č. " +
                       std::to_string(i) + "\n";
    }
    long long peak = 0;
    for (auto _ : state) {
        ResetPeakBytes();
        const long long before = AllocatedBytes();
        yandrel::LocaTable staticLoca, dynamicLoca;
        std::string error;
        const std::string authored = yandrel::CompactTexts::HashText(yandrel::CompactTexts::HashOf(json));
        if (!yandrel::CompactTexts::Read(compact, "SK", &authored, staticLoca, dynamicLoca, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(staticLoca.size() + dynamicLoca.size());
        peak = std::max(peak, PeakAllocatedBytes() - before);
    }
    state.counters["bytes"] = static_cast<double>(compact.size());
    state.counters["bytes_peak"] = static_cast<double>(peak);
}
BENCHMARK(BM_CompactTextsLoad)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A profile well into the story: 40 accepted decisions and a saved level.
yandrel::PlayerProfileModel PlayedProfile() {
    yandrel::PlayerProfileModel profile;
    profile.HasAcceptedGdpr = true;
    profile.HasChosenLanguage = true;
    profile.SavedLevelId = "Lvl_012B";
    std::vector<std::string> accepted;
    for (int i = 0; i < 40; ++i) accepted.push_back(Id(i));
    profile.AcceptedDecisionsId = yandrel::StringListData::CopyOf(accepted);
    return profile;
}

void BM_ProfileWrite(benchmark::State& state) {
    const yandrel::PlayerProfileModel profile = PlayedProfile();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> file = yandrel::ProfileSerializer::Write(profile);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileWrite)->Unit(benchmark::kMicrosecond);

void BM_ProfileRead(benchmark::State& state) {
    const std::vector<uint8_t> file = yandrel::ProfileSerializer::Write(PlayedProfile());
    for (auto _ : state) {
        auto result = yandrel::ProfileSerializer::Read(file);
        if (!result.profile) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.profile);
    }
}
BENCHMARK(BM_ProfileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
