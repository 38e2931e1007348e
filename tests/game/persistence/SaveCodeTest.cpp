// The save code: a folder's saved game, autosave, journal and settings as one short text that
// another folder takes in whole, or, for a damaged or foreign code or a save the load screen
// would not continue, not at all. The frozen story of the rule tests.
#include "game/persistence/SaveCode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/files/AtomicFile.h"
#include "engine/render/PictureDecoder.h"
#include "game/core/Constants.h"
#include "game/persistence/Journal.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/SavedGameDetails.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;
using Outcome = SaveCode::Result::Outcome;

// One position in the story: a level's id and the ids of the decisions taken on the way to it. The
// player's save, the autosave and the journal's level starts are all given in this form.
struct Save {
    std::string level;
    std::vector<std::string> accepted;
};

// A folder as a player leaves it: a profile (consent and language its own), and whatever of
// the saved game, its details, the autosave, the journal and the settings the case holds.
struct FolderState {
    // Names the case in the trace of a failure. Fill never reads it, so two states that differ
    // only here make the same folder.
    const char* what;
    std::optional<Save> saved, autosave;
    std::vector<Save> starts;
    std::vector<std::string> endings, comics;
    int musicVolume = -1;  // -1: the settings file is left alone
};

// The folder is filled through the game's own writers, not from ready-made files. An ASSERT in
// here returns from Fill alone: the test is marked as failed, but its caller runs on. Use a folder
// once, since the journal is loaded and added to, not replaced.
void Fill(const std::string& folder, const FolderState& state) {
    PlayerProfileModel profile;
    profile.HasAcceptedGdpr = true;
    profile.HasChosenLanguage = true;
    profile.ChosenLanguage = Language::English;
    if (state.saved) {
        profile.SavedLevelId = state.saved->level;
        profile.AcceptedDecisionsId = StringListData::CopyOf(state.saved->accepted);
        // The fixed last two numbers keep the details the same in every run. The autosave below
        // gets other ones: where a case saves and autosaves on the same level, as kFinishedRoad
        // does, they are the only difference between what the two files are given.
        SavedGameDetails::Now(state.saved->level, *profile.AcceptedDecisionsId, false, 754, 1767225600)
            .Write(folder + "/" + SavedGameDetails::FILE_NAME);
    }
    // Written whether or not there is a save, so even the emptiest case has a profile with its
    // consent and language.
    const std::vector<uint8_t> bytes = ProfileSerializer::Write(profile);
    ASSERT_TRUE(engine::AtomicFile::Write(folder + "/" + Constants::PLAYER_PROFILE_FILENAME, bytes).ok);
    if (state.autosave) {
        SavedGameDetails::Now(state.autosave->level, StringListData::CopyOf(state.autosave->accepted), false, 3661,
                              1767229200)
            .Write(folder + "/" + SavedGameDetails::AUTOSAVE_FILE_NAME);
    }
    // No save call follows for the journal, unlike for the settings below. The code and the tests
    // read it from the folder, so the journal has to write itself.
    Journal journal = Journal::Load(folder);
    std::time_t when = 1767200000;
    HistoryEntry said;
    said.kind = HistoryEntry::Kind::Dialogue;
    said.textId = "loc_hello";
    // The time moves on by 900 before each call, so the first start gets 1767200900 and the second
    // 1767201800. Every start is given one spoken line, which lets the round trip show that the
    // code leaves it out.
    for (const Save& s : state.starts) journal.ReachLevelStart(s.level, s.accepted, 600, {said}, when += 900);
    for (const std::string& e : state.endings) journal.FinishEnding(e);
    for (const std::string& c : state.comics) journal.SeeComics(c);
    // Zero is a volume like any other and is written; a negative number skips the whole block,
    // effects volume and key bindings included.
    if (state.musicVolume >= 0) {
        PlayerSettings settings = PlayerSettings::Load(folder);
        settings.SetMusicVolume(state.musicVolume);
        settings.SetEffectsVolume(35);
        settings.SetKeyBindingsJson(R"({"interact":["E"]})");
        ASSERT_TRUE(settings.Save());
    }
}

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // The map sorts by name, so two snapshots compare equal whatever order the system lists the
    // files in. A file added, removed or changed by a byte makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Binary mode keeps the bytes as they are on every platform, without turning line ends
        // into others.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[entry.path().filename().string()] = text.str();
    }
    return files;
}

// Makes the code and expects no fault to be reported. A failure here does not stop the test, so a
// caller that cannot go on without a code has to check for an empty one.
std::string Make(const std::string& folder) {
    std::string fault;
    const std::string code = SaveCode::Make(folder, fault);
    EXPECT_EQ(fault, "");
    return code;
}

// Each start's decisions are those of the start before plus one, and both saves stand on the last
// start, so the state agrees with itself. The round trip, the length and the refusal tests share
// it.
const FolderState kFinishedRoad{"a finished road with its journal",
                                Save{"Lvl_003A", {"dec_000", "dec_002"}},
                                Save{"Lvl_003A", {"dec_000", "dec_002"}},
                                {{"Lvl_001A", {}}, {"Lvl_002A", {"dec_000"}}, {"Lvl_003A", {"dec_000", "dec_002"}}},
                                {"Comics_Ending_A"},
                                {"Comics_Intro", "Comics_Ending_A"},
                                60};

// Three comparisons follow each entry: the code made anew from the copy, four files byte for byte,
// and the journal field by field. The journal is left out of the byte comparison because its
// spoken lines do not travel.
TEST(SaveCode, AFolderComesBackWholeInAnotherFolderFromItsCode) {
    const FolderState cases[] = {
        {"a fresh profile", {}, {}, {}, {}, {}, -1},
        {"mid-road, saved and autosaved", Save{"Lvl_002A", {"dec_000"}}, Save{"Lvl_002A", {"dec_000"}},
         {{"Lvl_001A", {}}, {"Lvl_002A", {"dec_000"}}}, {}, {}, -1},
        kFinishedRoad,
        {"the settings changed, nothing saved", {}, {}, {}, {}, {}, 20},
    };
    for (const FolderState& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir from, to;
        Fill(from.Path().string(), c);
        // The copy keeps its own consent and language: a fresh player who only said yes.
        Fill(to.Path().string(), {"the other copy", {}, {}, {}, {}, {}, -1});
        const std::string code = Make(from.Path().string());
        ASSERT_FALSE(code.empty());
        // These are the 64 characters of URL-safe Base64, so the code has no "+", "/" or padding
        // "=".
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << code;

        const SaveCode::Result entered = SaveCode::Enter(code, to.Path().string());
        ASSERT_EQ(entered.outcome, Outcome::Applied) << entered.detail;
        EXPECT_EQ(Make(to.Path().string()), code) << "the copy holds all the code holds";
        std::map<std::string, std::string> mine = Files(from.Path()), theirs = Files(to.Path());
        for (const char* name : {SavedGameDetails::FILE_NAME, SavedGameDetails::AUTOSAVE_FILE_NAME,
                                 PlayerSettings::FILE_NAME, Constants::PLAYER_PROFILE_FILENAME}) {
            // The index operator gives an empty string for a file that is not there. A file
            // missing from both folders, such as the autosave of the fresh profile, therefore
            // counts as equal.
            EXPECT_EQ(mine[name], theirs[name]) << name;
        }
        const Journal journal = Journal::Load(to.Path().string());
        const Journal original = Journal::Load(from.Path().string());
        // Asserted, not expected, because the loop below uses one index for both lists.
        ASSERT_EQ(journal.LevelStarts().size(), original.LevelStarts().size());
        for (size_t i = 0; i < journal.LevelStarts().size(); ++i) {
            const LevelStart &a = journal.LevelStarts()[i], &b = original.LevelStarts()[i];
            EXPECT_EQ(std::tie(a.levelId, a.accepted, a.reachedAt, a.playedSeconds),
                      std::tie(b.levelId, b.accepted, b.reachedAt, b.playedSeconds));
            EXPECT_TRUE(a.history.empty()) << "what was said is not in the code";
        }
        EXPECT_EQ(journal.Endings(), original.Endings());
        EXPECT_EQ(journal.Comics(), original.Comics());
    }
}

TEST(SaveCode, AFinishedRoadFitsInAShortText) {
    test::TempDir from;
    Fill(from.Path().string(), kFinishedRoad);
    const std::string code = Make(from.Path().string());
    std::cout << "save code of a finished road: " << code.size() << " characters\n";
    // At six bits a character, 299 characters hold at most 224 whole bytes. Version, fingerprint
    // and checksum take nine of them, which leaves 215 for the game itself.
    EXPECT_LT(code.size(), 300u) << code;
}

// The shipped story's longest road, every level reached one after the other along a growing
// list of decisions, an ending and every comics seen, the settings changed: the length a
// player who finished a road copies. The ids need not make a road the story takes: the code
// is made without the load screen's checks, and its length depends only on how many ids.
TEST(SaveCode, TheShippedStorysLongestRoadFitsInAShortText) {
    // The content root is shared by the whole test program, so it is put back as soon as the code
    // is made. An ASSERT placed before that point would leave the test with the root still
    // switched. The cache is cleared at both switches, so that nothing loaded from one root is
    // served for the other.
    const std::string previous = engine::Content::Root();
    engine::Content::SetRoot(YANDREL_CONTENT_DIR);
    engine::Assets::ClearCache();
    const nlohmann::json list = nlohmann::json::parse(std::ifstream(std::string(YANDREL_CONTENT_DIR) + "/Resources/LevelList.json"));
    FolderState road{"the shipped story's longest road", {}, {}, {}, {"end_001_beacon"}, {}, 55};
    std::vector<std::string> accepted;
    for (const auto& level : list["Levels"]) {
        const std::string id = fs::path(level["Level"].get<std::string>()).filename().string();
        // Recorded before this level's decision is added: the first level has none, the third has
        // two. The saves are overwritten on every pass and end on the last level listed.
        road.starts.push_back({id, accepted});
        road.saved = road.autosave = Save{id, accepted};
        char decision[32];
        // The numbers go up in twos: no decisions so far gives dec_000, one gives dec_002, five
        // give dec_010. No id comes twice.
        std::snprintf(decision, sizeof decision, "dec_%03zu", accepted.size() * 2);
        accepted.push_back(decision);
    }
    for (const auto& comics : fs::directory_iterator(std::string(YANDREL_CONTENT_DIR) + "/Resources/Comics"))
        road.comics.push_back(comics.path().stem().string());
    // The system lists a folder in no fixed order; sorting records the comics in the same order in
    // every run.
    std::sort(road.comics.begin(), road.comics.end());
    test::TempDir from;
    Fill(from.Path().string(), road);
    const std::string code = Make(from.Path().string());
    engine::Content::SetRoot(previous);
    engine::Assets::ClearCache();
    std::cout << "save code of the shipped story's longest road (" << road.starts.size() << " levels, "
              << road.comics.size() << " comics): " << code.size() << " characters\n";
    EXPECT_LT(code.size(), 300u) << code;
}

// The code with its first byte and fingerprint set, signed again as the game signs it.
std::string Resigned(const std::string& code, uint8_t version, uint32_t fingerprintXor) {
    // Unpacks the characters into bytes, changes the head, replaces the checksum and packs the
    // bytes again. Byte 0 is the version, bytes 1 to 4 the fingerprint and the last four the
    // checksum. The input has to be a whole code in the alphabet, as the lookups and the resize do
    // not check it.
    std::string bytes;
    uint32_t buffer = 0;
    int bits = 0;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (char ch : code) {
        buffer = (buffer << 6) | static_cast<uint32_t>(alphabet.find(ch));
        // Four characters give three bytes: the bit count runs 6, 12 (a byte, 4 left), 10 (a byte,
        // 2 left), 8 (a byte, none left). Older bits stay in the buffer, but the cast keeps the
        // low eight.
        if ((bits += 6) >= 8) bytes.push_back(static_cast<char>(buffer >> (bits -= 8)));
    }
    bytes.resize(bytes.size() - 4);
    bytes[0] = static_cast<char>(version);
    // Lowest byte first. The value 0x00010000 flips one bit in the byte at index 3 and leaves the
    // others; zero changes nothing.
    for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<char>(bytes[1 + i] ^ (fingerprintXor >> (8 * i)));
    // Computed after the head is changed and over all bytes before the checksum, or the result
    // would count as damaged.
    const uint32_t crc = engine::PngChunkCrc({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
    std::string out;
    buffer = 0;
    bits = 0;
    for (unsigned char b : bytes) {
        buffer = (buffer << 8) | b;
        // The reverse way: three bytes give four characters, the third byte completing two at
        // once.
        for (bits += 8; bits >= 6;) out.push_back(alphabet[(buffer >> (bits -= 6)) & 63]);
    }
    // Two or four bits can be left over. Zeros on their right fill them up to a last character.
    if (bits) out.push_back(alphabet[(buffer << (6 - bits)) & 63]);
    return out;
}

TEST(SaveCode, ADamagedOrForeignCodeChangesNothingAndSaysWhy) {
    test::TempDir from, to;
    Fill(from.Path().string(), kFinishedRoad);
    Fill(to.Path().string(), {"a mid-road copy", Save{"Lvl_002A", {"dec_000"}}, {}, {{"Lvl_001A", {}}}, {}, {}, 80});
    const std::string code = Make(from.Path().string());
    // Without this, the version and story cases below could be refused for a bad checksum and not
    // for the reason they are named after.
    ASSERT_EQ(Resigned(code, SaveCode::VERSION, 0), code) << "the test signs as the game does";
    // One snapshot serves all cases. The folder has a save, a journal and settings of its own, so
    // an overwritten file would show as well as a new one.
    const std::map<std::string, std::string> before = Files(to.Path());

    struct Case {
        std::string what, code;
        Outcome outcome;
        const char* textId;
    };
    // Eight characters hold six bytes, fewer than the nine that version, fingerprint and checksum
    // need. Cutting six characters from the end takes the checksum away.
    std::vector<Case> cases = {
        {"cut short", code.substr(0, code.size() - 6), Outcome::Damaged, SaveCode::DAMAGED_LOCA_ID},
        {"cut to a few characters", code.substr(0, 8), Outcome::Damaged, SaveCode::DAMAGED_LOCA_ID},
        {"empty", "", Outcome::Damaged, SaveCode::DAMAGED_LOCA_ID},
        {"a character outside the alphabet", code.substr(0, 20) + "+" + code.substr(21), Outcome::Damaged,
         SaveCode::DAMAGED_LOCA_ID},
        {"another format version", Resigned(code, SaveCode::VERSION + 1, 0), Outcome::OtherVersion,
         SaveCode::OTHER_VERSION_LOCA_ID},
        {"another story's fingerprint", Resigned(code, SaveCode::VERSION, 0x00010000), Outcome::OtherStory,
         SaveCode::OTHER_STORY_LOCA_ID},
    };
    // One character changed, anywhere, is damage.
    for (size_t at = 0; at < code.size(); ++at) {
        std::string changed = code;
        // An "x" becomes "y" and everything else "x", so the character does change. The first
        // character holds bits of the version, yet damage is expected there too: the checksum has
        // to be judged before version and story.
        changed[at] = changed[at] == 'x' ? 'y' : 'x';
        cases.push_back({"character " + std::to_string(at) + " changed", changed,
                         Outcome::Damaged, SaveCode::DAMAGED_LOCA_ID});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveCode::Result result = SaveCode::Enter(c.code, to.Path().string());
        EXPECT_EQ(result.outcome, c.outcome) << result.detail;
        EXPECT_EQ(result.textId, c.textId);
        EXPECT_EQ(Files(to.Path()), before) << "nothing is written";
    }
}

// After an update that blocks every decision of the saved level along the saved way, the code
// is refused as the load screen refuses the save, and nothing is written.
TEST(SaveCode, ACodeOfASaveTheLoadScreenWouldRefuseIsRefusedWithItsMessage) {
    test::TempDir from, to;
    Fill(from.Path().string(), kFinishedRoad);
    // Made while the story is still the old one. The outcome expected below is CannotContinue and
    // not OtherStory, so the rewired story has to keep the fingerprint this code carries.
    const std::string code = Make(from.Path().string());

    // The process id keeps test programs that run side by side apart, and the removal clears what
    // a broken-off run with the same id left.
    const fs::path root = fs::temp_directory_path() / ("yandrel-savecode-rewired-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(YANDREL_STORY_FIXTURE_DIR, root, fs::copy_options::recursive);
    // Laid over the first copy: files of the same name are replaced, the rest of the story stays.
    fs::copy(fs::path(YANDREL_TEST_DATA_DIR) / "rewired-story", root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string previous = engine::Content::Root();
    engine::Content::SetRoot(root.string());
    engine::Assets::ClearCache();
    const std::map<std::string, std::string> before = Files(to.Path());
    const SaveCode::Result result = SaveCode::Enter(code, to.Path().string());
    // Outcome and files are kept in variables and judged after the root is restored, so a failed
    // check cannot leave the other story in place.
    const std::map<std::string, std::string> after = Files(to.Path());
    engine::Content::SetRoot(previous);
    engine::Assets::ClearCache();
    fs::remove_all(root);

    EXPECT_EQ(result.outcome, Outcome::CannotContinue) << result.detail;
    EXPECT_EQ(result.textId, std::string("loc_load_cannot_continue"));
    // Other faults could lead to the same outcome, so the detail has to name this one.
    EXPECT_NE(result.detail.find("no decision can be taken on the saved level \"Lvl_003A\""), std::string::npos)
        << result.detail;
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace yandrel
