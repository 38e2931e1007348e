// The text table and its lookup: which text a text id gives, what a broken table does to the
// tables already loaded, and whether the shipped table serves every text id the content uses.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "game/loca/LocaExtensions.h"
#include "game/loca/LocaJsonParser.h"
#include "game/loca/LocaManager.h"
#include "game/loca/PseudoLanguage.h"
#include "game/story/StoryExtensions.h"
#include "tests/support/ReferenceFiles.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

// Load hands over the JSON text itself, so there this path only names the table in error lines; no
// file is opened.
constexpr const char* kFile = "Resources/loca.json";

// Two languages in both sheets; "loc_both" is in both sheets with different texts.
constexpr const char* kTable = R"({
  "static_loca": {
    "loc_both": { "SK": "statický", "EN": "static" },
    "loc_static": { "SK": "len statický", "EN": "static only" }
  },
  "dynamic_loca": {
    "loc_both": { "SK": "dynamický", "EN": "dynamic" },
    "loc_dynamic": { "SK": "len dynamický", "EN": "dynamic only" }
  }
})";

// Counts instead of only searching, so a test can demand exactly one error line, or one for each
// failed lookup.
int ErrorsContaining(std::string_view fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        if (line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

// Every test has a LocaManager of its own, so no tables carry over. The log record is shared by
// the process and has to be cleared.
class LocaTables : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearRecord(); }
    bool Load(std::string_view json, const std::string& code = "SK") {
        return loca.Definitions().InitializeLocaDefinitions(json, code, kFile);
    }
    LocaManager loca;
};

}  // namespace

TEST_F(LocaTables, StaticTextsComeBeforeDynamicOnes) {
    ASSERT_TRUE(Load(kTable));
    // The id is in both sheets. The static one wins, so its dynamic text cannot be reached through
    // Get.
    EXPECT_EQ(loca.Get("loc_both"), "statický");
    EXPECT_EQ(loca.Get("loc_static"), "len statický");
    EXPECT_EQ(loca.Get("loc_dynamic"), "len dynamický");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(LocaTables, AnUnknownIdShowsTheFallbackTextAndLogsAtEveryLookup) {
    ASSERT_TRUE(Load(kTable));
    EXPECT_EQ(loca.Get("dec_0"), "Invalid locaId provided dec_0");
    EXPECT_EQ(loca.Get("dec_0"), "Invalid locaId provided dec_0");
    EXPECT_EQ(ErrorsContaining("LocaManager.Get(): Invalid locaId provided dec_0"), 2);
    // The total equals the number of lookups, so a failed lookup writes one line and no more.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
}

TEST_F(LocaTables, ExtraSheetsAndOtherCodesAreIgnoredAndCodesMatchExactly) {
    // The number under "old_loca" would be refused as an entry in either of the two sheets, so the
    // successful load shows that other members are not checked.
    ASSERT_TRUE(Load(R"({
      "notes": "any member beside the two sheets is not looked at",
      "old_loca": { "loc_a": 42 },
      "static_loca": { "loc_a": { "sk": "malé písmená", "SK": "veľké písmená", "DE": "Großbuchstaben" } },
      "dynamic_loca": {}
    })"));
    EXPECT_EQ(loca.Get("loc_a"), "veľké písmená");

    // A code in small letters is another code: the entry has no text for "SK".
    EXPECT_FALSE(Load(R"({ "static_loca": { "loc_a": { "sk": "malé" } }, "dynamic_loca": {} })"));
    EXPECT_EQ(ErrorsContaining("/static_loca/loc_a: there is no text for the language \"SK\""), 1);
}

TEST_F(LocaTables, AReloadReplacesBothTablesInsteadOfMerging) {
    ASSERT_TRUE(Load(kTable, "SK"));
    // The new table repeats only "loc_static". A merge would still find "loc_dynamic" and
    // "loc_both" from the first load.
    ASSERT_TRUE(Load(R"({
      "static_loca": { "loc_static": { "EN": "new static" } },
      "dynamic_loca": { "loc_new": { "EN": "new dynamic" } }
    })",
                     "EN"));
    EXPECT_EQ(loca.Get("loc_static"), "new static");
    EXPECT_EQ(loca.Get("loc_new"), "new dynamic");
    EXPECT_EQ(loca.Get("loc_dynamic"), "Invalid locaId provided loc_dynamic")
        << "the old dynamic table is gone";
    EXPECT_EQ(loca.Get("loc_both"), "Invalid locaId provided loc_both") << "the old static table is gone";
    EXPECT_EQ(loca.Definitions().LoadedLanguage(), "EN");
}

// Every broken table is refused whole with one error line that names the file and the
// place; the tables loaded before stay, both of them, in their language.
TEST_F(LocaTables, ABrokenTableKeepsBothPreviousTables) {
    // Well-formed brackets, 300 levels deep, so the depth limit of 256 is what refuses them and
    // not the syntax.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"static_loca\": {\n    \"loc_a\": { \"SK\": \"a\" },,\n",
         "not valid JSON at line 3, column 28"},
        {"", "not valid JSON at line 1, column 1"},
        {"{ \"static_loca\": " + deep + " }", "nested deeper than 256 levels"},
        {R"({ "static_loca": {}, "static_loca": {} })", "the key \"static_loca\" appears twice"},
        {R"(["static_loca"])", ": /: the text table must be an object of sheets"},
        {R"({ "dynamic_loca": {} })", ": /: there is no sheet \"static_loca\""},
        {R"({ "static_loca": [] , "dynamic_loca": {} })",
         "/static_loca: a sheet must be an object of text ids"},
        {R"({ "static_loca": { "loc_a": "a" }, "dynamic_loca": {} })",
         "/static_loca/loc_a: an entry must be an object of language codes"},
        // A broken text in another language fails as well: every player meets the same fault.
        {R"({ "static_loca": { "loc_a": { "SK": "a", "EN": null } }, "dynamic_loca": {} })",
         "/static_loca/loc_a/EN: a text must be a string"},
        {R"({ "static_loca": { "loc_a": { "EN": "a" } }, "dynamic_loca": {} })",
         "/static_loca/loc_a: there is no text for the language \"SK\""},
        // The first sheet is whole; a fault in the second must not leave the first in a new
        // language beside the second in the old one.
        {R"({ "static_loca": { "loc_both": { "SK": "nový" } } })", ": /: there is no sheet \"dynamic_loca\""},
        {R"({ "static_loca": { "loc_both": { "SK": "nový" } }, "dynamic_loca": { "loc_b": { "EN": "b" } } })",
         "/dynamic_loca/loc_b: there is no text for the language \"SK\""},
    };
    // Loaded once, ahead of all the cases. No case reloads it, so the checks in the loop also show
    // that a refused table left nothing behind for the next one.
    ASSERT_TRUE(Load(kTable));
    for (const auto& [json, fragment] : cases) {
        // Cleared for each case, so the counts of 1 below belong to this table alone.
        engine::Log::ClearRecord();
        EXPECT_FALSE(Load(json)) << json;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << json;
        // There is exactly one error line in total, so this prefix and the fragment checked below
        // must both be in that same line.
        EXPECT_EQ(
            ErrorsContaining(std::string("LocaDefinitions.InitializeLocaDefinitions(): ") + kFile + ": "), 1)
            << json;
        EXPECT_EQ(ErrorsContaining(fragment), 1) << "wanted \"" << fragment << "\" for " << json;
        // One text from each sheet is checked. A static sheet swapped in before the dynamic one
        // failed would answer "nový" here.
        EXPECT_EQ(loca.Get("loc_both"), "statický") << json;
        EXPECT_EQ(loca.Get("loc_dynamic"), "len dynamický") << json;
        EXPECT_EQ(loca.Definitions().LoadedLanguage(), "SK");
    }
}

TEST_F(LocaTables, TheParserReadsABufferWithoutAWorld) {
    std::string error;
    // Only the named sheet is read, so "loc_both" gives its dynamic text and "loc_static" is
    // absent.
    const auto table = LocaJsonParser("EN").TryParse(kTable, "dynamic_loca", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(*table, (LocaTable{{"loc_both", "dynamic"}, {"loc_dynamic", "dynamic only"}}));
    // The byte 0xFF cannot occur in UTF-8 text, so the parser must refuse the buffer, and it does
    // so with an empty result and an error text. The explicit length makes it a view of exactly
    // two bytes.
    EXPECT_FALSE(LocaJsonParser("EN").TryParse(std::string_view("\xff{", 2), "dynamic_loca", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST_F(LocaTables, TheTableIsReadFromItsResourcePathAndAMissingFileIsReported) {
    test::TempDir root;
    struct ContentRoot {
        std::string previous = engine::Content::Root();
        ~ContentRoot() { engine::Content::SetRoot(previous); }
    } restore;
    engine::Content::SetRoot(root.Path().string());
    std::filesystem::create_directories(root.Path() / "Resources");

    EXPECT_FALSE(loca.InitializeLocaDefinitions());
    EXPECT_EQ(
        ErrorsContaining("LocaDefinitions.InitializeLocaDefinitions(): no content file \"Resources/loca\""),
        1);

    std::ofstream(root.Path() / "Resources" / "loca.json") << kTable;
    engine::Log::ClearRecord();
    EXPECT_TRUE(loca.InitializeLocaDefinitions())
        << "without a language manager the default language is read";
    EXPECT_EQ(loca.Get("loc_both"), "statický");

    std::ofstream(root.Path() / "Resources" / "loca.json") << "{ \"static_loca\": ";
    EXPECT_FALSE(loca.InitializeLocaDefinitions());
    EXPECT_EQ(ErrorsContaining((root.Path() / "Resources" / "loca.json").string() +
                               ": /static_loca: not valid JSON"),
              1);
    EXPECT_EQ(loca.Get("loc_both"), "statický");

    // A gibibyte (sparse) is refused by its size, unread, like any other broken table.
    std::filesystem::resize_file(root.Path() / "Resources" / "loca.json", size_t{1} << 30);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;
    engine::Log::ClearRecord();
    EXPECT_FALSE(loca.InitializeLocaDefinitions());
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peakBefore, 100 << 10) << "KiB more at the peak";
    EXPECT_EQ(ErrorsContaining((root.Path() / "Resources" / "loca.json").string() +
                               ": larger than the 8 MiB allowed for a text table"),
              1);
    EXPECT_EQ(loca.Get("loc_both"), "statický");
}

TEST(LocaExtensions, ToLanguageString) {
    EXPECT_EQ(Extensions::ToLanguageString(Language::Slovak), "SK");
    EXPECT_EQ(Extensions::ToLanguageString(Language::Czech), "CZ");
    EXPECT_EQ(Extensions::ToLanguageString(Language::English), "EN");
    EXPECT_EQ(Extensions::ToLanguageString(static_cast<Language>(7)), "") << "a number no language has";
}

namespace {

// Every authored text id ("_locaId") in a content file, from the value at `path` down.
void CollectLocaIds(const test::JsonProbe& file, const std::string& path, std::set<std::string>& ids) {
    if (file.IsObject(path)) {
        for (const std::string& key : file.Keys(path)) {
            // A member name in a JSON path has "~" and "/" escaped.
            std::string escaped;
            for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            const std::string member = path + "/" + escaped;
            if (key == "_locaId" && file.IsText(member) && !file.Text(member).empty()) ids.insert(file.Text(member));
            CollectLocaIds(file, member, ids);
        }
    } else if (file.IsList(path)) {
        for (size_t i = 0; i < file.Size(path); ++i) CollectLocaIds(file, path + "/" + std::to_string(i), ids);
    }
}

}  // namespace

// The game has no way to ask for a missing text but the fallback on screen, so the shipped
// table must hold, in every language, each id the scenes and templates name and each level
// information text id that the level rows make.
TEST(ShippedLocaTable, HoldsEveryTextIdTheContentUsesInEveryLanguage) {
    namespace fs = std::filesystem;
    const fs::path content = YANDREL_CONTENT_DIR;
    std::set<std::string> ids;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::directory_iterator(content / folder)) {
            CollectLocaIds(test::JsonProbe::FromFile(entry.path()), "", ids);
        }
    }
    const auto ingame = test::JsonProbe::FromFile(content / "scenes" / "Ingame.json");
    for (size_t c = 0; c < ingame.Size("/objects/0/components"); ++c) {
        const std::string component = "/objects/0/components/" + std::to_string(c);
        if (ingame.Text(component + "/type") != "LevelDefinitions") continue;
        const std::string rows = component + "/_levelDataInspectorView";
        for (size_t r = 0; r < ingame.Size(rows); ++r) {
            const std::string level = ingame.Text(rows + "/" + std::to_string(r) + "/LevelName");
            ids.insert("loc_" + Extensions::ToLowercaseFirstLetter(level) + "_info_text");
        }
    }
    ASSERT_TRUE(ids.count("loc_lvl_999A_info_text"));

    const std::string table = test::ReadText(content / "Resources" / "loca.json");
    for (const char* code : {"SK", "CZ", "EN"}) {
        LocaManager loca;
        ASSERT_TRUE(loca.Definitions().InitializeLocaDefinitions(table, code, "loca.json")) << code;
        for (const std::string& id : ids) {
            const bool held =
                loca.Definitions().StaticLoca()->count(id) || loca.Definitions().DynamicLoca()->count(id);
            EXPECT_TRUE(held) << id << " has no " << code << " text";
        }
    }
}

TEST_F(LocaTables, ThePseudoLanguageShowsEveryTextMadeLongerFromItsEnglish) {
    loca.Definitions().SetPseudoLanguage(true);
    ASSERT_TRUE(Load(kTable, "EN"));
    EXPECT_EQ(loca.Get("loc_dynamic"), PseudoLanguage::Of("dynamic only"));
}
