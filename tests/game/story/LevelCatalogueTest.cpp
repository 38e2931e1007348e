/*
 * Exercises how a level is found by name, how its picture is found, and how authored rows become
 * level models. The fixture tests build an in-game root in code, so a configured first level and
 * three materials are at hand; the two plain tests run without one and depend on the level list
 * alone. The content root and the asset cache are shared by the whole process, so whoever changes
 * the root puts the earlier one back and clears the cache at both ends. A new test that swaps the
 * root has to keep that order, or later tests load from the wrong folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/ReadContext.h"
#include "engine/content/Registry.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"
#include "engine/render/Texture.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/story/LevelDefinitions.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

// Builds the template in memory, so no file has to exist: Level("Lvl_001A") carries the path
// templates/Lvl_001A.json and the name Lvl_001A.
engine::AssetRef<engine::Template> Level(const std::string& name) {
    const std::string path = "templates/" + name + ".json";
    return engine::AssetRef<engine::Template>(
        std::make_shared<engine::Template>(test::TemplateFromText(path, R"({"name": ")" + name + R"("})")), path);
}

// A list entry names its level by path; the level loads from there when it is found.
engine::AssetLink<engine::Template> LevelLink(const std::string& name) {
    // The path has no extension, while TemplateRoot writes the file as name + ".json"; a link here
    // and a file there meet through the same bare name.
    return engine::AssetLink<engine::Template>("templates/" + name);
}

engine::AssetLink<engine::Sprite> Picture(const std::string& name) {
    return engine::AssetLink<engine::Sprite>("Resources/LevelScreenshots/" + name);
}

// A content root of empty level templates, the current one while it lives.
class TemplateRoot {
public:
    // The process id in the folder name keeps test processes running side by side apart. The
    // earlier root is read in the initialiser list, before the body replaces it.
    explicit TemplateRoot(std::initializer_list<const char*> names)
        : root_(std::filesystem::temp_directory_path() / ("levels-" + std::to_string(::getpid()))),
          previous_(engine::Content::Root()) {
        std::filesystem::create_directories(root_ / "templates");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before anything loads them.
        for (const char* name : names) std::ofstream(root_ / "templates" / (std::string(name) + ".json")) << "{}";
        engine::Content::SetRoot(root_.string());
        // Assets cached under the earlier root must not answer for paths that now mean files in
        // this one.
        engine::Assets::ClearCache();
    }
    ~TemplateRoot() {
        // The earlier root is current again before the folder is deleted, so the content root does
        // not name a removed folder.
        engine::Content::SetRoot(previous_);
        engine::Assets::ClearCache();
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
    std::string previous_;
};

// The red value serves as a tag: a test tells which material was picked by reading color.r.
engine::AssetRef<engine::Material> Look(float red) {
    auto m = std::make_shared<engine::Material>();
    m->color = engine::Color{red, 0, 0, 1};
    return engine::AssetRef<engine::Material>(m, "materials/look");
}

// An in-game root made in code: Main and Definitions publish the configuration record.
class LevelCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.CreateObject("Ingame");
        // The root stays inactive until the first level and the materials are filled in, so
        // activation finds the configuration complete.
        root->SetActive(false);
        root->AddComponent<Main>();
        definitions = root->AddComponent<Definitions>();
        levels = root->AddComponent<LevelDefinitions>();
        definitions->InitialLevelDefinitions.InitialLevelStage1 = Level("Lvl_001A");
        auto& looks = definitions->MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials;
        // Position decides the meaning here: the tests expect "Dark" to give the second entry
        // (0.2) and "Normal" the third (0.3).
        looks = {Look(0.1f), Look(0.2f), Look(0.3f)};
        root->SetActive(true);
    }
    // Rows are authored content (a JSON list): read them through the same field reader as a
    // scene file.
    void LoadRows(const std::string& rows) {
        // The component is looked up by its registered name, and info->self turns the typed
        // pointer into what the field reader takes.
        const engine::ComponentInfo* info = engine::Registry::FindComponent("LevelDefinitions");
        engine::ReadContext ctx("rows");
        // The rows are spliced in unquoted, so they must be a complete JSON list, brackets
        // included.
        test::ReadFieldsFromText(*info, info->self(levels), R"({"_levelDataInspectorView": )" + rows + "}", ctx);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    }
    engine::World world;
    engine::SceneObject* root = nullptr;
    // Both pointers are borrowed from components on the root; nothing here deletes them.
    Definitions* definitions = nullptr;
    LevelDefinitions* levels = nullptr;
};

}  // namespace

TEST_F(LevelCatalogueTest, FindLevelWithPrefix) {
    // Kept as a named object so that the folder lasts until the end of the test; the links need
    // the files during the lookups below.
    const TemplateRoot content({"Lvl_001A_Shadow", "Lvl_002A_Forest", "Lvl_002A_Town", "Lvl_003", "Lv"});
    LevelList list;
    // List order matters, since the first match wins. "Lv" is shorter than each prefix tried and
    // must not match any of them.
    for (const char* name : {"Lvl_001A_Shadow", "Lvl_002A_Forest", "Lvl_002A_Town", "Lvl_003", "Lv"}) {
        list.Levels.push_back({LevelLink(name), {}, false, {}});
    }
    struct Case {
        const char* prefix;
        const char* found;  // template name, or "" for none
    };
    // "Lvl_" yields Lvl_001A_Shadow, not the configured Lvl_001A, so a mere beginning of the
    // configured level's name does not select it; the search then takes the first list entry.
    const Case cases[] = {
        {"Lvl_001A", "Lvl_001A"},         // the configured first level, even though the list has one too
        {"Lvl_002A", "Lvl_002A_Forest"},  // the first of two matches
        {"Lvl_003", "Lvl_003"},
        {"lvl_003", ""},  // letter case counts
        {"Lvl_004A", ""},
        {"Lvl_", "Lvl_001A_Shadow"},
    };
    for (const Case& c : cases) {
        auto found = Extensions::FindLevelWithPrefix(c.prefix, list);
        EXPECT_EQ(found ? found->name() : "", c.found) << c.prefix;
    }
}

TEST_F(LevelCatalogueTest, FindScreenshotMatchesTheWholeName) {
    LevelList list;
    list.Levels.push_back({LevelLink("Lvl_002A"), {}, false, {}});
    list.Levels.push_back({LevelLink("Lvl_003B"), {}, false, Picture("Lvl_003B")});
    EXPECT_EQ(Extensions::FindScreenshot("Lvl_003B", list).name(), "Lvl_003B");
    // "Lvl_003" is a true prefix of "Lvl_003B" and would satisfy the prefix search, yet a picture
    // needs the full name.
    EXPECT_FALSE(Extensions::FindScreenshot("Lvl_003", list));
    EXPECT_FALSE(Extensions::FindScreenshot("Lvl_002A", list))
        << "an entry without a screenshot does not match";
}

TEST_F(LevelCatalogueTest, RowsBecomeLevelModelsBeforeTheFirstFrame) {
    LoadRows(R"([{"LevelName": "Lvl_001A", "Loop": true, "DecisionExploredMaterial": "Dark"},
                 {"LevelName": "Lvl_002B", "DecisionExploredMaterial": "Normal"}])");
    // Reading the rows fills the authored field alone; the models appear with the first step of
    // the world.
    EXPECT_TRUE(levels->LevelData.empty());
    world.Step(0.01);
    ASSERT_EQ(levels->LevelData.size(), 2u);
    const LevelModel& one = *levels->LevelData.at("Lvl_001A");
    // The row gives no text id. It is derived from the name with its first letter made small:
    // Lvl_001A becomes lvl_001A between "loc_" and "_info_text", and the final A stays capital.
    EXPECT_EQ(one.LevelTextLocaId, "loc_lvl_001A_info_text");
    EXPECT_TRUE(one.Loop);
    EXPECT_FLOAT_EQ(one.DecisionExploredMaterial->color.r, 0.2f);
    EXPECT_FLOAT_EQ(levels->LevelData.at("Lvl_002B")->DecisionExploredMaterial->color.r, 0.3f);
}

TEST_F(LevelCatalogueTest, RepeatedRowOrMissingMaterialStopsTheBuilding) {
    LoadRows(R"([{"LevelName": "Lvl_001A"}, {"LevelName": "Lvl_001A"}])");
    // Called directly instead of through a world step, so the exception reaches the test itself.
    EXPECT_THROW(levels->BuildLevelData(), std::runtime_error);
    EXPECT_TRUE(levels->LevelData.empty()) << "nothing half-built is published";
    // One material is left, at index 0, while "Normal" needs index 2. The resulting
    // std::out_of_range is not a std::runtime_error, so this check cannot pass on the repeated-row
    // fault.
    definitions->MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials.resize(1);
    LoadRows(R"([{"LevelName": "Lvl_001A", "DecisionExploredMaterial": "Normal"}])");
    EXPECT_THROW(levels->BuildLevelData(), std::out_of_range);
}

TEST(LevelListFaults, EachNamesTheFileAndWhatIsWrong) {
    namespace fs = std::filesystem;
    const std::string previous = engine::Content::Root();
    const fs::path root = fs::temp_directory_path() / ("yandrel-level-list-" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers from an earlier run are removed first.
    fs::remove_all(root);
    fs::create_directories(root / "Resources");
    fs::create_directories(root / "templates");
    // The one level with a file, which lets the last case list a real name beside an entry that
    // has none.
    std::ofstream(root / "templates/Lvl_002A.json") << R"({ "name": "Lvl_002A" })";
    engine::Content::SetRoot(root.string());
    struct Case {
        const char* what;
        const char* list;  // nullptr: no file
        std::string mentions;
    };
    // Entries are counted from zero in the fault text: in the last case the null level is the
    // second of two and is reported as entry 1.
    const Case cases[] = {
        {"missing", nullptr, "cannot be loaded: no asset"},
        {"not JSON", "{ \"Levels\": [", "not valid JSON"},
        {"empty", R"({ "Levels": [] })", "lists no levels"},
        {"not a list", R"({ "Levels": 5 })", "lists no levels"},
        {"without the level", R"({ "Levels": [ { "Level": "templates/Lvl_002A" }, { "Level": null } ] })",
         "no level \"Lvl_003A\" in the level list " + (root / "Resources/LevelList.json").string() +
             " (it lists Lvl_002A, entry 1 without a template)"},
    };
    for (const Case& c : cases) {
        // Without this a list loaded for one case could be served again to the next.
        engine::Assets::ClearCache();
        fs::remove(root / "Resources/LevelList.json");
        if (c.list) std::ofstream(root / "Resources/LevelList.json") << c.list;
        std::string fault;
        // These checks are EXPECT and not ASSERT, so a failing case still reaches the clean-up
        // that restores the content root.
        EXPECT_FALSE(Extensions::FindLevelInLevelList("Lvl_003A", fault)) << c.what;
        EXPECT_NE(fault.find("Resources/LevelList"), std::string::npos) << c.what << ": " << fault;
        EXPECT_NE(fault.find(c.mentions), std::string::npos) << c.what << ": " << fault;
    }
    engine::Assets::ClearCache();
    engine::Content::SetRoot(previous);
    fs::remove_all(root);
}

TEST(ShippedLevelList, LoadsByItsResourcePathAndHoldsTheFirstLevel) {
    std::string error;
    // The name is relative to the Resources folder and has no extension.
    auto list = engine::Resources::Load<LevelList>("LevelList", &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list.name(), "LevelList");
    // Without an in-game scene (--level is checked at start-up) the first level comes from the list.
    ASSERT_EQ(Main::Definitions(), nullptr);
    std::string fault;
    const auto first = Extensions::FindLevelInLevelList("Lvl_001A", fault);
    ASSERT_TRUE(first) << fault;
    EXPECT_EQ(first->name(), "Lvl_001A");
}
