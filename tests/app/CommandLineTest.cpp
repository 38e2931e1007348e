#include <gtest/gtest.h>

#include <fstream>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using yandrel::app::CommandLine;

namespace {

std::string ReadDoc(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Needs at least one argument, because the message of a failed check prints args[0].
std::string ErrorOf(const std::vector<std::string>& args) {
    CommandLine options;
    std::string error;
    EXPECT_FALSE(options.Parse(args, error)) << args[0];
    return error;
}

}  // namespace

TEST(CommandLine, ValuesThatWouldBeMisreadAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A nan compares false with both ends of a range, so a test for "too small or too large" alone
    // would let it through; that is why it has its own cases.
    const Case cases[] = {
        // Ten thousand frames per second is the limit; below it a scripted second never ends.
        {{"--frame-time", "0.00009"}, "--frame-time wants seconds from 0.0001 to 1, not 0.00009"},
        {{"--frame-time", "nan"}, "--frame-time wants seconds from 0.0001 to 1, not nan"},
        // An empty value would read as "not given": the normal start, the player's own data.
        {{"--level", ""}, "--level needs a value, not an empty text"},
        {{"--script", ""}, "--script needs a value, not an empty text"},
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty text"},
        {{"--screenshot-at", "1", ""}, "--screenshot-at needs a value, not an empty text"},
        {{"--level"}, "--level needs a value"},
        // Counts one past their type's largest value.
        {{"--max-frames", "9223372036854775808"},
         "--max-frames wants a whole number from 1 to 9223372036854775807, not 9223372036854775808"},
        {{"--seed", "18446744073709551616"},
         "--seed wants a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 18446744073709551615, not -1"},
        {{"--screenshot-at", "nan", "x.png"}, "--screenshot-at wants SECONDS FILE, not nan"},
        {{"--screenshot-at", "inf", "x.png"}, "--screenshot-at wants SECONDS FILE, not inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.args), c.error);
}

TEST(CommandLine, TheEdgesOfEachRangeAreAccepted) {
    CommandLine options;
    std::string error;
    // An assertion rather than an expectation: after a refusal the fields below would say nothing
    // about the borders.
    ASSERT_TRUE(options.Parse({"--frame-time", "0.0001", "--seed", "18446744073709551615", "--max-frames",
                               "9223372036854775807", "--level", "Lvl_999A"},
                              error))
        << error;
    // Compared exactly: the parsed text and the literal must give the same double.
    EXPECT_EQ(options.frameTime, 0.0001);
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.maxFrames, 9223372036854775807ll);
    EXPECT_EQ(options.level, "Lvl_999A");
}

TEST(CommandLine, TheWaysIntoTheIngameSceneExcludeEachOther) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const char* kWhy = ": --new-game, --tutorial, --continue, --level and --goto each choose how the game starts";
    const Case cases[] = {
        {{"--new-game", "--tutorial"}, "--new-game and --tutorial exclude each other"},
        {{"--continue", "--new-game"}, "--continue and --new-game exclude each other"},
        {{"--tutorial", "--continue"}, "--tutorial and --continue exclude each other"},
        // --level counts as one of them, on either side.
        {{"--level", "Lvl_999A", "--continue"}, "--level and --continue exclude each other"},
        {{"--new-game", "--level", "Lvl_999A"}, "--new-game and --level exclude each other"},
        {{"--tutorial", "--tutorial"}, "--tutorial is given twice"},
        {{"--goto", "dec_004:blocked", "--new-game"}, "--goto and --new-game exclude each other"},
        {{"--level", "Lvl_999A", "--goto", "Lvl_002A"}, "--level and --goto exclude each other"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.args), std::string(c.error) + kWhy);
}

TEST(CommandLine, EachStartSwitchChoosesItsStart) {
    using yandrel::DevelopmentStart;
    const std::pair<const char*, DevelopmentStart> cases[] = {{"--new-game", DevelopmentStart::NewGame},
                                                              {"--tutorial", DevelopmentStart::Tutorial},
                                                              {"--continue", DevelopmentStart::Continue}};
    for (const auto& [name, start] : cases) {
        CommandLine options;
        std::string error;
        ASSERT_TRUE(options.Parse({"--headless", name}, error)) << error;
        EXPECT_EQ(options.start, start) << name;
        EXPECT_EQ(options.level, "");
    }
    EXPECT_EQ(CommandLine().start, DevelopmentStart::None);
}

// The README's option list is what a player or an author reads first; it is --help's text,
// word for word, so that neither can drift from the table they both come from.
TEST(CommandLine, TheReadmeListsTheOptionsAsHelpPrintsThem) {
    const std::string path = std::string(YANDREL_DOCS_DIR) + "/../README.md";
    const std::string readme = ReadDoc(path);
    const std::string heading = "## Command line of `yandrel`\n\n```\n";
    const size_t from = readme.find(heading);
    ASSERT_NE(from, std::string::npos) << path << " has no block under \"" << heading.substr(0, 29) << "\"";
    const size_t begin = from + heading.size();
    const size_t end = readme.find("```", begin);
    ASSERT_NE(end, std::string::npos) << path;
    EXPECT_EQ(readme.substr(begin, end - begin), CommandLine::Usage()) << "the option list in " << path;
}

// docs/SCRIPTING.md explains the switches that matter to scripts; each one it names must be an
// option the parser knows, so that a renamed or removed option leaves no stale advice.
TEST(CommandLine, TheScriptingDocsNameOnlyOptionsOfTheTable) {
    std::set<std::string> known;
    for (const CommandLine::Option& option : CommandLine::Options()) known.insert(option.name);
    const std::string path = std::string(YANDREL_DOCS_DIR) + "/SCRIPTING.md";
    const std::string doc = ReadDoc(path);
    // Every "--name" that does not continue a longer word, as an option is written in prose.
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
    size_t named = 0;
    for (size_t at = doc.find("--"); at != std::string::npos; at = doc.find("--", at + 2)) {
        if (at > 0 && isWordChar(doc[at - 1])) continue;
        size_t end = at + 2;
        if (end >= doc.size() || doc[end] < 'a' || doc[end] > 'z') continue;
        while (end < doc.size() && ((doc[end] >= 'a' && doc[end] <= 'z') || doc[end] == '-')) ++end;
        const std::string option = doc.substr(at, end - at);
        ++named;
        EXPECT_TRUE(known.count(option)) << path << " names " << option << ", which is no option";
        at = end - 2;
    }
    EXPECT_GT(named, 0u) << path;
}
