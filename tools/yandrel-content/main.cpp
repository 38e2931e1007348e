// yandrel-content: authoring tools for the content folder.
//   yandrel-content validate [--content DIR] [--glossary FILE] [--first-story-tutorial]
//       loads every scene and template the way the game does and reports each fault with its
//       file and JSON path; then checks what the in-game scene needs in order to run at all
//       (the references of its Definitions, its level rows, the level list and the two story
//       files); then that the text table holds, in every language and not empty, every text
//       id the game builds for this content and every "_locaId" it names (TextIdCheck.h).
//       Exit code 1 when there is any fault.
//       It also checks the story (Story.h: decision points, next levels, comics, current
//       levels, level ids, screenshots), the story's own rules (StoryRulesCheck.h), the
//       languages' letters and the glossary's words (LanguageCheck.h), and that every picture
//       and sound file decodes.
//   yandrel-content explore [--content DIR] [--out DIR] [--json] [--html FILE] [--play [--game FILE]
//                           [--work DIR] [--max-paths N] [--time-limit SECONDS]]
//       walks the story as the game plays it and draws it (Explore.h); --json prints its facts,
//       --html writes the story map (StoryMap.h).
//   yandrel-content strings export|import DIR [--content DIR]
//       writes the translators' PO files into DIR, or reads them back into the text table
//       (Strings.h).
//   yandrel-content refill-level-rows [--content DIR]
//       rewrites the level rows of the in-game scene (LevelDefinitions._levelDataInspectorView)
//       from the level list: one row per level, in list order, with the level id parsed from
//       the template's name, its sound and loop flag, and the explored look left at Glowing.
//       The rows are then edited by hand; the game reads only the stored rows.
// Exit codes: 0 done, 1 faults found or files unusable, 2 wrong usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneLoader.h"
#include "game/core/AuthoredLocation.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/SceneBuildIndex.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelDefinitions.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "tools/yandrel-content/DialogueCheck.h"
#include "tools/yandrel-content/Explore.h"
#include "tools/yandrel-content/LanguageCheck.h"
#include "tools/yandrel-content/Story.h"
#include "tools/yandrel-content/StoryRulesCheck.h"
#include "tools/yandrel-content/Strings.h"
#include "tools/yandrel-content/TextIdCheck.h"
#include "tools/yandrel-content/TextLayoutCheck.h"
#include "tools/yandrel-content/TextQualityCheck.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr int kFaults = 1;
constexpr int kUsage = 2;
// The story's goals (the build option YANDREL_STORY_GOALS): once on, the tutorial decision's
// rules are faults, not warnings. `validate --first-story-tutorial` keeps them warnings for a
// folder of the first story, whose tutorial still chose the forest (the rule tests' frozen story
// and what grows from it).
bool storyGoals = YANDREL_STORY_GOALS != 0;

int Usage() {
    std::fprintf(stderr,
                 "usage: yandrel-content validate [--content DIR] [--glossary FILE] [--first-story-tutorial]\n"
                 "       yandrel-content explore [--content DIR] [--out DIR] [--json] [--html FILE]\n"
                 "                               [--play [--game FILE] [--work DIR] [--max-paths N] [--time-limit SECONDS]]\n"
                 "       yandrel-content strings export|import DIR [--content DIR]\n"
                 "       yandrel-content refill-level-rows [--content DIR]\n");
    return kUsage;
}

template <class T>
T* FindIn(const std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
    for (const auto& root : roots) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// What the in-game scene needs in order to run, which loading alone does not show: a
// reference left unset or two rows for one level are no loading faults, yet a new game, the
// tutorial or a decision would stop on them. Each fault is logged as an error.
void CheckIngameScene() {
    const std::string name = yandrel::kSceneNames[yandrel::ToInt(yandrel::SceneBuildIndex::Ingame)];
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    if (!engine::SceneLoader::BuildScene(name, roots)) return;  // reported by the loader
    const std::string scenePath = engine::SceneLoader::ScenePath(name);
    const std::string file = engine::Content::Resolve(scenePath, {".json"});
    // "file: /objects/0/components/1/Field: message", like every content error.
    const auto fault = [&](const engine::Component& at, const std::string& pathAndMessage) {
        engine::Log::Error(file + ": " + yandrel::JsonPathOf(at, roots) + pathAndMessage);
    };

    const auto* definitions = FindIn<yandrel::Definitions>(roots);
    const auto* levels = FindIn<yandrel::LevelDefinitions>(roots);
    if (!definitions || !levels) {
        engine::Log::Error(file + ": the in-game scene needs a Definitions and a LevelDefinitions component");
        return;
    }
    const auto& d = *definitions;
    const struct {
        bool set;
        const char* path;
        const char* need;
    } references[] = {
        {bool(d.InitialLevelDefinitions.InitialLevelStage1), "/InitialLevelDefinitions/InitialLevelStage1",
         "a new game starts on it"},
        {bool(d.InitialLevelDefinitions.TutorialLevelStage1), "/InitialLevelDefinitions/TutorialLevelStage1",
         "the tutorial starts on it"},
        {bool(d.InitialLevelDefinitions.FinalEvaluationScreen),
         "/InitialLevelDefinitions/FinalEvaluationScreen", "the story's end shows it"},
        {bool(d.SpawnableUiWindowDefinitions.DecisionWindowPrefab),
         "/SpawnableUiWindowDefinitions/DecisionWindowPrefab", "every decision point opens it"},
        {bool(d.SpawnableUiWindowDefinitions.DialogueWindowPrefab),
         "/SpawnableUiWindowDefinitions/DialogueWindowPrefab", "every dialogue point opens it"},
        {bool(d.ComicsDefinitions.ComicsScreenPrefab), "/ComicsDefinitions/ComicsScreenPrefab",
         "every comics is shown on it"},
        {bool(d.IngameUiPrefab), "/IngameUiPrefab", "every level creates it"},
        {bool(d.TapPrefab), "/TapPrefab", "every level creates it"},
        {bool(d.MaterialDefinitions.InteractionMaterials.DialogueInteractableMaterial),
         "/MaterialDefinitions/InteractionMaterials/DialogueInteractableMaterial",
         "a dialogue point talked to wears it"},
    };
    for (const auto& r : references) {
        if (!r.set) fault(d, std::string(r.path) + ": not set; " + r.need);
    }

    const size_t materials = d.MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials.size();
    for (const auto& f : levels->RowFaults(materials)) fault(*levels, f.text);
    // A level screen takes its model from its row while it is being made.
    std::set<std::string> rows;
    for (const auto& row : levels->Rows()) rows.insert(row.LevelName);
    const auto needsRow = [&](const engine::AssetRef<engine::Template>& level, const std::string& from) {
        if (!level) return;
        const std::string id = yandrel::LevelIdParser::Parse(level->name());
        if (!rows.count(id)) {
            fault(*levels, "/_levelDataInspectorView: no row for the level \"" + id + "\" of " + from + " (" +
                               level.path() + ")");
        }
    };
    needsRow(d.InitialLevelDefinitions.InitialLevelStage1, "InitialLevelStage1");
    needsRow(d.InitialLevelDefinitions.TutorialLevelStage1, "TutorialLevelStage1");
    std::string why;
    const auto list = yandrel::Extensions::LoadLevelList(why);
    if (list) {
        for (const auto& info : list->Levels) needsRow(info.Level.Load(), "the level list");
        // A row of a level the game never shows is a level the list lost or an id mistyped.
        std::set<std::string> known;
        for (const auto& info : list->Levels) {
            if (info.Level) known.insert(yandrel::LevelIdParser::Parse(info.Level.name()));
        }
        for (const auto* level : {&d.InitialLevelDefinitions.InitialLevelStage1,
                                  &d.InitialLevelDefinitions.TutorialLevelStage1}) {
            if (*level) known.insert(yandrel::LevelIdParser::Parse((*level)->name()));
        }
        const std::string listFile = engine::Content::Resolve(engine::Resources::ContentPath("LevelList"), {".json"});
        for (size_t i = 0; i < levels->Rows().size(); ++i) {
            const std::string& id = levels->Rows()[i].LevelName;
            if (!id.empty() && known.count(id)) continue;
            const std::string at = "/_levelDataInspectorView/" + std::to_string(i) + "/LevelName: ";
            fault(*levels, at + (id.empty() ? std::string("the row names no level")
                                            : "the row is for the level \"" + id +
                                                  "\", which is not in the level list " + listFile));
        }
    } else {
        engine::Log::Error(why);
    }

    std::unique_ptr<yandrel::DecisionTreeDefinition> graph;
    try {
        graph = yandrel::DecisionTreeDefinition::InitFrom(yandrel::Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                          yandrel::Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    } catch (const yandrel::DecisionGraphException& e) {
        engine::Log::Error(e.what());
        return;  // the story checks need the graph
    }
    if (!list) return;
    // What the story needs beyond what the game's loaders check.
    std::string storyFault;
    if (const auto story = yandrel::tools::LoadStory(storyFault, std::move(graph))) {
        yandrel::tools::CheckStory(*story);
        yandrel::tools::CheckComics(*story);
        yandrel::tools::CheckDialogues(*story);
        yandrel::tools::CheckStoryRules(*story, storyGoals);
    } else {
        engine::Log::Error(storyFault);
    }
}

// Every picture and sound file of the content decodes with the game's own decoders (PNG;
// WAV and Ogg Vorbis), whether or not anything names it yet.
int CheckAssetFiles() {
    const fs::path root = engine::Content::Root();
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string ext = it->path().extension().string();
        if (ext == ".png" || ext == ".wav" || ext == ".ogg") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, root).generic_string();
        std::string error;
        const bool picture = file.extension() == ".png";
        const bool decoded = picture ? bool(engine::LoadSpriteFile(file.string(), error))
                                     : bool(engine::Assets::Load<engine::AudioClip>(relative, &error));
        if (!decoded) {
            engine::Log::Error(file.generic_string() + ": the " + (picture ? "picture" : "sound") +
                               " does not decode: " + error);
        }
    }
    return static_cast<int>(files.size());
}

// The faults of a validation, each printed once: the content is loaded more than once (the
// in-game scene by the scene pass, its own checks and the story's), and a broken picture or
// sound is met at every place that names it and again by the file pass. Such repeats are one
// fault: the first line stands for it (the place that names the file, where there is one).
class FaultReport {
public:
    void On(const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Warning && !seen_.insert(line.text).second) return;
        if (line.level == engine::LogLevel::Warning) std::fprintf(stderr, "[warning] %s\n", line.text.c_str());
        if (line.level != engine::LogLevel::Error) return;
        if (!seen_.insert(line.text).second) return;
        const std::string asset = AssetFileIn(line.text);
        if (!asset.empty() && !brokenAssets_.insert(asset).second) return;
        std::fprintf(stderr, "[error] %s\n", line.text.c_str());
        ++faults_;
    }
    int Faults() const { return faults_; }

private:
    // The picture or sound file under the content root that a line names ("<root>/audio/x.ogg:"),
    // empty when it names none.
    static std::string AssetFileIn(const std::string& text) {
        std::string root = fs::path(engine::Content::Root()).generic_string();
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        root += "/";
        for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at + 1)) {
            const size_t end = text.find(": ", at);
            if (end == std::string::npos) break;
            const std::string file = text.substr(at, end - at);
            const std::string ext = fs::path(file).extension().string();
            if (ext == ".png" || ext == ".wav" || ext == ".ogg") return file;
        }
        return {};
    }

    std::set<std::string> seen_;
    std::set<std::string> brokenAssets_;
    int faults_ = 0;
};

int Validate(const std::string& glossary) {
    FaultReport report;
    const int sink = engine::Log::AddSink([&](const engine::LogLine& line) { report.On(line); });
    // Below every level: the report prints the faults itself, each once.
    const engine::LogLevel consoleLevel = engine::Log::ConsoleLevel();
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) - 1));
    // What the level list, the level rows and the comics name for later (the game loads it on
    // first use) is loaded as it is read, so a missing or broken file is reported at the field
    // that names it.
    engine::Assets::SetResolveLinksWhenRead(true);
    int scenes = 0, templates = 0;
    const std::string ingameName = yandrel::kSceneNames[yandrel::ToInt(yandrel::SceneBuildIndex::Ingame)];
    bool ingameBuilt = false;
    for (const char* name : yandrel::kSceneNames) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        // A scene that cannot be built at all has logged why; that is its one fault.
        const bool built = engine::SceneLoader::BuildScene(name, roots);
        if (name == ingameName) ingameBuilt = built;
        ++scenes;
    }
    const fs::path templateDir = fs::path(engine::Content::Root()) / "templates";
    std::error_code ec;
    if (fs::is_directory(templateDir, ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(templateDir, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string relative = fs::relative(file, engine::Content::Root()).generic_string();
            std::string error;
            auto tpl = engine::Assets::Load<engine::Template>(relative, &error);
            if (!tpl) {
                engine::Log::Error(error);  // names the file itself
                continue;
            }
            std::vector<std::string> errors;
            engine::SceneLoader::BuildTemplate(*tpl, errors);
            for (const auto& e : errors) engine::Log::Error(e);
            ++templates;
        }
    }
    // An in-game scene that cannot be built is already its one fault.
    if (ingameBuilt) CheckIngameScene();
    // Texts last: a table that lacks an id shows the fallback text on screen, but nothing
    // stops, so the game itself never reports it.
    yandrel::tools::CheckTextIds();
    yandrel::tools::CheckTextQuality(yandrel::tools::kNormalTextSize);
    yandrel::tools::CheckLanguages(yandrel::tools::GlossaryFor(glossary));
    const int assets = CheckAssetFiles();
    engine::Assets::SetResolveLinksWhenRead(false);
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleLevel(consoleLevel);
    const int faults = report.Faults();
    std::printf("%d scene(s), %d template(s) and %d picture and sound file(s) checked under %s: %d fault(s)\n",
                scenes, templates, assets, engine::Content::Root().c_str(), faults);
    return faults == 0 ? 0 : kFaults;
}

bool ReadJson(const fs::path& file, const engine::FileKind& kind, OrderedJson& out) {
    const engine::FileReader::Result read = engine::FileReader::Read(file.string(), kind);
    if (!read.Ok()) {
        std::fprintf(stderr, "yandrel-content: %s\n",
                     read.error.empty() ? ("cannot open " + file.string()).c_str() : read.error.c_str());
        return false;
    }
    // The content parser caps the nesting, which keeps FindComponent's recursion short.
    std::string error;
    if (!engine::JsonText::Parse(read.text(), file.string(), out, error)) {
        std::fprintf(stderr, "yandrel-content: %s\n", error.c_str());
        return false;
    }
    return true;
}

OrderedJson* FindComponent(OrderedJson& object, const std::string& type) {
    if (!object.is_object()) return nullptr;
    if (object.contains("components") && object["components"].is_array()) {
        for (auto& c : object["components"]) {
            if (c.is_object() && c.value("type", "") == type) return &c;
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (auto& child : object["children"]) {
            if (OrderedJson* found = FindComponent(child, type)) return found;
        }
    }
    return nullptr;
}

int RefillLevelRows() {
    const fs::path root = engine::Content::Root();
    const fs::path listFile = root / "Resources/LevelList.json";
    const fs::path sceneFile = root / "scenes/Ingame.json";
    OrderedJson list, scene;
    if (!ReadJson(listFile, engine::FileKind::DATA_ASSET, list) ||
        !ReadJson(sceneFile, engine::FileKind::SCENE, scene))
        return kFaults;
    if (!list.contains("Levels") || !list["Levels"].is_array()) {
        std::fprintf(stderr, "yandrel-content: %s has no list \"Levels\"\n", listFile.c_str());
        return kFaults;
    }
    OrderedJson rows = OrderedJson::array();
    for (const auto& info : list["Levels"]) {
        const std::string level = info.is_object() ? info.value("Level", "") : "";
        OrderedJson row = OrderedJson::object();
        row["LevelName"] = yandrel::LevelIdParser::Parse(engine::AssetNameFromPath(level));
        row["Sound"] = info.is_object() && info.contains("Sound") ? info["Sound"] : OrderedJson();
        row["Loop"] = info.is_object() && info.value("Loop", false);
        row["DecisionExploredMaterial"] = "Glowing";
        rows.push_back(row);
    }
    OrderedJson* definitions = nullptr;
    if (scene.contains("objects") && scene["objects"].is_array()) {
        for (auto& object : scene["objects"]) {
            if ((definitions = FindComponent(object, "LevelDefinitions"))) break;
        }
    }
    if (!definitions) {
        std::fprintf(stderr, "yandrel-content: %s has no LevelDefinitions component\n", sceneFile.c_str());
        return kFaults;
    }
    (*definitions)["_levelDataInspectorView"] = rows;
    const fs::path temp = sceneFile.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << scene.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "yandrel-content: cannot write %s\n", temp.c_str());
            return kFaults;
        }
    }
    std::error_code ec;
    fs::rename(temp, sceneFile, ec);
    if (ec) {
        std::fprintf(stderr, "yandrel-content: cannot replace %s: %s\n", sceneFile.c_str(),
                     ec.message().c_str());
        return kFaults;
    }
    std::printf("%zu level row(s) written to %s\n", rows.size(), sceneFile.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    yandrel::tools::ExploreOptions explore;
    std::string glossary;
    // strings export|import DIR: the two words after the command.
    const size_t firstOption = command == "strings" ? 3 : 1;
    if (args.size() < firstOption) return Usage();
    for (size_t i = firstOption; i < args.size(); ++i) {
        const bool value = i + 1 < args.size();
        const bool exploring = command == "explore";
        if (args[i] == "--content" && value) {
            engine::Content::SetRoot(args[++i]);
        } else if (command == "validate" && args[i] == "--glossary" && value) {
            glossary = args[++i];
        } else if (command == "validate" && args[i] == "--first-story-tutorial") {
            storyGoals = false;
        } else if (exploring && args[i] == "--out" && value) {
            explore.out = args[++i];
            explore.outGiven = true;
        } else if (exploring && args[i] == "--json") {
            explore.json = true;
        } else if (exploring && args[i] == "--html" && value) {
            explore.html = args[++i];
        } else if (exploring && args[i] == "--play") {
            explore.play = true;
        } else if (exploring && args[i] == "--game" && value) {
            explore.game = args[++i];
        } else if (exploring && args[i] == "--work" && value) {
            explore.work = args[++i];
        } else if (exploring && args[i] == "--max-paths" && value) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 100000) return Usage();
            explore.maxPaths = static_cast<int>(n);
        } else if (exploring && args[i] == "--time-limit" && value) {
            char* end = nullptr;
            const double t = std::strtod(args[++i].c_str(), &end);
            if (!end || *end || !(t > 0) || t > 86400) return Usage();
            explore.timeLimit = t;
        } else {
            return Usage();
        }
    }
    if (command == "validate") return Validate(glossary);
    if (command == "explore") {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return yandrel::tools::Explore(explore);
    }
    if (command == "refill-level-rows") return RefillLevelRows();
    if (command == "strings" && args[1] == "export") return yandrel::tools::StringsExport(args[2]);
    if (command == "strings" && args[1] == "import") return yandrel::tools::StringsImport(args[2]);
    return Usage();
}
