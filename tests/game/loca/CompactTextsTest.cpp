// The compact text tables the build derives from the authored table: every lookup gives the
// authored text, in every language, and a table left behind by an edit is never read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "game/loca/CompactTexts.h"
#include "game/loca/LocaDefinitions.h"
#include "game/loca/LocaJsonParser.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Derive(const fs::path& content) {
    const std::string script = std::string(YANDREL_TEST_DATA_DIR) + "/../../tools/strings/compact_texts.py";
    const std::string command = "python3 '" + script + "' '" + (content / "Resources/loca.json").string() + "' '" +
                                (content / "Resources/texts").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The authored table's two sheets in `code`, and the compact table's, which must be of these bytes.
void ExpectTheSameTexts(const fs::path& content, const std::string& code) {
    SCOPED_TRACE(content.string() + " " + code);
    const std::string authored = ReadWhole(content / "Resources/loca.json");
    LocaTable staticWanted, dynamicWanted, staticRead, dynamicRead;
    std::string error;
    ASSERT_TRUE(LocaJsonParser(code).TryParse(authored, "static_loca", staticWanted, "dynamic_loca", dynamicWanted, error))
        << error;
    const std::string hash = CompactTexts::HashText(CompactTexts::HashOf(authored));
    ASSERT_TRUE(CompactTexts::Read(ReadWhole(content / "Resources/texts" / (code + ".txt")), code, &hash, staticRead,
                                   dynamicRead, error))
        << error;
    EXPECT_EQ(staticRead, staticWanted);
    EXPECT_EQ(dynamicRead, dynamicWanted);
}

struct ContentRoot {
    std::string previous = engine::Content::Root();
    ~ContentRoot() { engine::Content::SetRoot(previous); }
};

}  // namespace

// The tables the build made for the shipped content and for the frozen story of the tests.
TEST(CompactTexts, EveryLookupOfTheBuildsTablesGivesTheAuthoredTextInEveryLanguage) {
    for (const fs::path& content : {fs::path(YANDREL_CONTENT_DIR), fs::path(YANDREL_STORY_FIXTURE_DIR)}) {
        for (const char* code : {"SK", "CZ", "EN"}) ExpectTheSameTexts(content, code);
    }
}

TEST(CompactTexts, EveryCharacterSurvivesAndABrokenTableGetsNoCompactTables) {
    test::TempDir root;
    fs::create_directories(root.Path() / "Resources");
    std::ofstream(root.Path() / "Resources/loca.json") << R"({
  "static_loca": {
    "loc_lines": { "SK": "prvý\nriadok\r\n\tdruhý", "EN": "back\\slash \\n not a break" },
    "loc_quotes": { "SK": "\"úvodzovky\" a ďalšie: ôäčľ – …", "EN": "" },
    "loc_both": { "SK": "statický", "EN": "static", "CZ": "statický" }
  },
  "dynamic_loca": { "loc_both": { "SK": "dynamický", "EN": "dynamic" } },
  "other_sheet": 3
})";
    Derive(root.Path());
    ExpectTheSameTexts(root.Path(), "SK");
    ExpectTheSameTexts(root.Path(), "EN");
    EXPECT_FALSE(fs::exists(root.Path() / "Resources/texts/CZ.txt")) << "not every entry has Czech";

    // A text that is no string: the game reports the authored table's fault, so no table is made
    // (and none is left from before).
    std::ofstream(root.Path() / "Resources/loca.json") << R"({"static_loca": {"loc_a": {"SK": 3}}, "dynamic_loca": {}})";
    Derive(root.Path());
    EXPECT_TRUE(fs::is_empty(root.Path() / "Resources/texts"));
}

TEST(CompactTexts, AnEditedTableIsReadItselfAndWithoutItTheCompactTableServes) {
    test::TempDir root;
    ContentRoot restore;
    engine::Content::SetRoot(root.Path().string());
    fs::create_directories(root.Path() / "Resources");
    const auto write = [&](const std::string& text) {
        std::ofstream(root.Path() / "Resources/loca.json", std::ios::trunc)
            << R"({"static_loca": {"loc_a": {"SK": ")" << text << R"("}}, "dynamic_loca": {}})";
    };
    write("prvý");
    Derive(root.Path());
    LocaDefinitions definitions;
    ASSERT_TRUE(definitions.InitializeLocaDefinitions());
    EXPECT_EQ(definitions.StaticLoca()->at("loc_a"), "prvý");

    // Edited as --watch sees it, the compact table not made again: the edit shows.
    write("druhý");
    ASSERT_TRUE(definitions.InitializeLocaDefinitions());
    EXPECT_EQ(definitions.StaticLoca()->at("loc_a"), "druhý");

    // The page ships only the compact tables.
    fs::remove(root.Path() / "Resources/loca.json");
    engine::Log::ClearRecord();
    ASSERT_TRUE(definitions.InitializeLocaDefinitions());
    EXPECT_EQ(definitions.StaticLoca()->at("loc_a"), "prvý");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);

    // A compact table that is not one, with nothing else there: reported, the texts kept.
    std::ofstream(root.Path() / "Resources/texts/SK.txt", std::ios::trunc) << "yandrel-texts 1 SK 0\nstatic_loca 2\n";
    EXPECT_FALSE(definitions.InitializeLocaDefinitions());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Resources/texts/SK: the sheet \"static_loca\" ends early"));
    EXPECT_EQ(definitions.StaticLoca()->at("loc_a"), "prvý");
}
