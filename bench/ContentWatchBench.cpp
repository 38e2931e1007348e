// --watch: the wall time from a content file's write to the end of the first frame that shows
// it, the real game headless on a copy of the content (its own process's inotify watch in
// between, as for an author's editor). Goals: a text under 300 ms, a level under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/Main.h"
#include "game/loca/LocaBehaviour.h"
#include "game/story/IngameScreenManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using yandrel::app::CommandLine;
using yandrel::app::GameApp;

// Members are initialised in declaration order, so previousRoot holds the content root from before
// the game boots on the copy. The folder name carries the process id, which keeps two benchmark
// processes apart, but two copies alive at once in one process would share a folder.
struct WatchedCopy {
    fs::path root = fs::temp_directory_path() / ("yandrel-bench-watch-" + std::to_string(::getpid()));
    std::string previousRoot = engine::Content::Root();
    std::unique_ptr<GameApp> app;

    WatchedCopy() {
        // Clears what a crashed run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(YANDREL_STORY_FIXTURE_DIR, root / "content", fs::copy_options::recursive);
        CommandLine options;
        options.headless = true;
        options.dataDir = (root / "data").string();
        options.contentDir = (root / "content").string();
        options.seed = 1;
        options.level = "Lvl_001A";
        options.watch = true;
        options.logLevel = engine::LogLevel::Error;
        app = std::make_unique<GameApp>(options);
        if (app->Boot(yandrel::app::MakeHeadlessPlatform(options)))
            for (int i = 0; i < 30; ++i) app->Frame();
    }
    ~WatchedCopy() {
        // The game goes first, while its folder still exists. The asset cache is emptied and the
        // old root set back so that later benchmarks in this process don't work from the copy.
        app.reset();
        engine::Assets::ClearCache();
        engine::Content::SetRoot(previousRoot);
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is handed to
        // the system before the next frame runs.
        std::ofstream(root / "content" / path, std::ios::binary | std::ios::trunc) << text;
    }
    json Read(const std::string& path) { return json::parse(std::ifstream(root / "content" / path)); }
};

// Writes, then runs frames until `shows` holds; the time of the write and those frames.
void TimeChange(benchmark::State& state, WatchedCopy& copy, const std::string& path,
                const std::function<std::string(int)>& content, const std::function<bool(int)>& shows) {
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The clock starts before content(round) is called, so building and serialising the JSON
        // counts in the result too.
        const auto start = std::chrono::steady_clock::now();
        copy.Write(path, content(round));
        int frames = 0;
        // Gives up after 120 frames, so a change that is never picked up ends in an error and not
        // an endless loop.
        while (!shows(round) && frames < 120) {
            copy.app->Frame();
            ++frames;
        }
        const auto end = std::chrono::steady_clock::now();
        // Asked again because the loop also ends at the frame limit; a change that shows on frame
        // 120 still counts.
        if (!shows(round)) {
            state.SkipWithError("the change never showed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

std::string ShownInfoText(GameApp& app) {
    std::vector<yandrel::LocaBehaviour*> views;
    app.world().FindAll(views, true);
    for (auto* view : views) {
        if (view->ShownLocaId() == "loc_lvl_001A_info_text") return view->object().GetComponent<engine::Text>()->text();
    }
    // No view shows the text: the empty string equals no "Round N", so the caller keeps running
    // frames.
    return "";
}

void BM_WatchTextToScreen(benchmark::State& state) {
    WatchedCopy copy;
    const json table = copy.Read("Resources/loca.json");
    TimeChange(
        state, copy, "Resources/loca.json",
        [&](int round) {
            json changed = table;
            // Every language gets the new text, so the check holds whichever one the game shows.
            for (auto& [code, text] : changed["dynamic_loca"]["loc_lvl_001A_info_text"].items())
                text = "Round " + std::to_string(round);
            return changed.dump(2);
        },
        [&](int round) { return ShownInfoText(*copy.app) == "Round " + std::to_string(round); });
}
BENCHMARK(BM_WatchTextToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WatchLevelToScreen(benchmark::State& state) {
    WatchedCopy copy;
    const json level = copy.Read("templates/Lvl_001A.json");
    const auto name = [](int round) { return "Stone" + std::to_string(round); };
    TimeChange(
        state, copy, "templates/Lvl_001A.json",
        [&](int round) {
            // Starts from the level as first read, so stones don't pile up: round 3 writes Stone3
            // without Stone1 or Stone2, and a stone from an earlier round can't pass for the new
            // one.
            json changed = level;
            changed["children"].push_back({{"name", name(round)}});
            return changed.dump(2);
        },
        [&](int round) { return !copy.app->world().FindByPath("Lvl_001A/" + name(round), true).empty(); });
}
BENCHMARK(BM_WatchLevelToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
