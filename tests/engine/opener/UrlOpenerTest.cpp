/*
 * Checks which addresses and document names UrlOpener accepts and how it hands an accepted one to
 * an external program. IsWebAddress judges web addresses, while DocumentFile turns a file name
 * inside a folder into a file address; both give a reason when they refuse. For the handover,
 * Spawn starts a small script in a temporary folder that writes down its arguments, and the test
 * reads them back after WaitForChildren.
 */
#include "engine/opener/UrlOpener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/ReferenceFiles.h"

namespace engine {
namespace {

using yandrel::test::TempDir;

// An address and whether it must be accepted.
struct AddressCase {
    const char* url;
    bool opened;
};

TEST(UrlOpener, OpensOnlyPlainHttpAndHttpsAddresses) {
    const AddressCase cases[] = {
        {"https://yandrel.example/privacy", true},
        {"http://yandrel.example", true},
        {"HTTPS://Yandrel.Example/Terms?lang=sk#top", true},
        // Characters a shell acts on are legal in a query; no shell ever sees them.
        {"https://yandrel.example/a?b=1&c=$(id);rm$IFS-rf$IFS~", true},
        {"https://yandrel.example/%22quoted%22", true},
        {"javascript:alert(1)", false},
        {"JavaScript:window.open('https://yandrel.example')", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"ftp://yandrel.example/", false},
        {"//yandrel.example/", false},
        {" https://yandrel.example/", false},  // leading space
        {"", false},
        {"https://", false},        // no host
        {"https:///path", false},   // no host
        {"https://@evil/", false},  // a user part and no host
        // Anything that could end the text early in whoever holds it.
        {"https://yandrel.example/\")+alert(1)+(\"", false},
        {"https://yandrel.example/'onload='x", false},
        {"https://yandrel.example/a b", false},
        {"https://yandrel.example/a\nb", false},
        {"https://yandrel.example/a\rb", false},
        {"https://yandrel.example/a\tb", false},
        {"https://yandrel.example/`id`", false},
        {"https://yandrel.example/a\\b", false},
        {"https://yandrel.example/<b>", false},
        {"https://yandrel.example/a|b", false},
        {"https://yandrel.example/ü", false},  // must come percent-encoded
    };
    for (const AddressCase& c : cases) {
        std::string why;
        // The reason is printed with a mismatch, so a wrongly refused address shows which rule
        // stopped it.
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url, why), c.opened) << c.url << ": " << why;
        if (!c.opened) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
    std::string why;
    // The start of the address comes on top of MAX_URL_LENGTH letters, so the text is too long
    // whatever the limit is.
    EXPECT_FALSE(UrlOpener::IsWebAddress(
        "https://yandrel.example/" + std::string(UrlOpener::MAX_URL_LENGTH, 'a'), why));
    // The length is given because a string made from the bare literal would end at the NUL and be
    // a valid address. Scheme, host and slash take 8 + 15 + 1 = 24 characters, so 25 takes in the
    // NUL as the last one.
    EXPECT_FALSE(UrlOpener::IsWebAddress(std::string("https://yandrel.example/\0x", 25), why))
        << "a NUL byte";
}

// The game's own documents: only a regular file whose real path lies inside the folder.
TEST(UrlOpener, OpensOnlyRegularFilesInsideTheDocumentsFolder) {
    namespace fs = std::filesystem;
    TempDir root;
    const fs::path docs = root.Path() / "docs";
    fs::create_directories(docs / "help");
    // A directory with a document's ending, so the name alone cannot decide.
    fs::create_directories(docs / "folder.html");
    std::ofstream(docs / "privacy.sk.html") << "<!doctype html>";
    std::ofstream(docs / "help" / "keys.en.html") << "<!doctype html>";
    std::ofstream(docs / "with space.html") << "<!doctype html>";
    // Lies beside the documents folder. The cases try to reach it by a link to the file, by a
    // linked folder and by "..".
    std::ofstream(root.Path() / "secret.html") << "not a document";
    fs::create_symlink(root.Path() / "secret.html", docs / "out.html");
    fs::create_symlink(docs / "privacy.sk.html", docs / "alias.html");
    // Gives a path to the outside that contains no "..", so checking the text of the name is not
    // enough; the links have to be resolved.
    fs::create_symlink(root.Path(), docs / "up");
    ::mkfifo((docs / "pipe.html").c_str(), 0600);
    // The expected addresses are built on the resolved folder, since the temporary folder may
    // itself be reached through a link.
    const std::string real = fs::canonical(docs).string();
    const struct {
        const char* name;
        const char* url;  // nullptr: refused
    } cases[] = {
        {"privacy.sk.html", "/privacy.sk.html"},
        {"help/keys.en.html", "/help/keys.en.html"},
        {"alias.html", "/privacy.sk.html"},  // a link that stays inside, by its target
        {"missing.html", nullptr},
        {"folder.html", nullptr},            // a directory
        {"pipe.html", nullptr},              // neither file nor directory
        {"out.html", nullptr},               // a link out of the folder
        {"up/secret.html", nullptr},         // through a linked folder out of it
        {"../secret.html", nullptr},
        {"help/../privacy.sk.html", nullptr},  // ".." even where it would stay inside
        {"./privacy.sk.html", nullptr},
        {"help//keys.en.html", nullptr},
        {"/etc/passwd.html", nullptr},
        {"with space.html", nullptr},        // names carry no spaces or quotes
        {"privacy.sk.htm", nullptr},
        {"file:privacy.sk.html", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string url;
        std::string why;
        const bool opened = UrlOpener::DocumentFile(docs, c.name, url, why);
        EXPECT_EQ(opened, c.url != nullptr) << c.name << ": " << why;
        if (c.url) {
            // For alias.html the address names privacy.sk.html, so the program receives the
            // resolved file and not the link.
            EXPECT_EQ(url, "file://" + real + c.url) << c.name;
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
    std::string url;
    std::string why;
    // A documents folder that does not exist is a refusal like the others, not an exception.
    EXPECT_FALSE(UrlOpener::DocumentFile(root.Path() / "no-docs", "privacy.sk.html", url, why));
}

// A stand-in for xdg-open that writes down how many arguments it got and each on its own line.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        program = dir / "fake-opener";
        // Writes the argument count first, then each argument on its own line. The script moves to
        // its own folder, so the output lands there whatever the working directory of the test is.
        // The stream is a temporary that closes at the end of this statement; Linux refuses to run
        // a file still open for writing.
        std::ofstream(program) << "#!/bin/sh\n"
                               << "cd \"$(dirname \"$0\")\"\n"
                               << "printf '%s\\n' \"$#\" \"$@\" > arguments.txt\n";
        ::chmod(program.c_str(), 0755);
    }
    // Call this only after WaitForChildren, as the script writes the file while running on its
    // own. If the file is missing, the result is empty and the comparison fails.
    std::string Arguments() const {
        std::ifstream in(dir / "arguments.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempDir dir;
    std::string program;
};

TEST_F(FakeOpener, HandsTheAddressOverAsOneArgumentThatNoShellReads) {
    // A shell that read this would run touch twice; ${IFS} stands for the space that the address
    // itself may not contain.
    const std::string url = "https://yandrel.example/a?b=1&c=$(touch${IFS}pwned);touch${IFS}pwned2#x";
    UrlOpener opener;
    std::string error;
    ASSERT_TRUE(opener.Spawn(program, url, error)) << error;
    opener.WaitForChildren();
    // The count 1 shows that the address was not split, and the line after it that no character
    // was changed or expanded.
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned2"));
}

TEST_F(FakeOpener, HandsADocumentOverAsItsFileAddress) {
    // The space is in the folder, which the caller chooses. The rule against spaces applies to the
    // document's name.
    std::filesystem::create_directories(dir.Path() / "my docs");
    std::ofstream(dir.Path() / "my docs" / "terms.en.html") << "<!doctype html>";
    std::string url;
    std::string error;
    ASSERT_TRUE(UrlOpener::DocumentFile(dir.Path() / "my docs", "terms.en.html", url, error)) << error;
    UrlOpener opener;
    ASSERT_TRUE(opener.Spawn(program, url, error)) << error;
    opener.WaitForChildren();
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    // The space arrives as %20, so the address stays one valid piece of text, and the folder
    // appears by its real path.
    EXPECT_EQ(Arguments(), "1\nfile://" + folder + "/my%20docs/terms.en.html\n");
}

// The processes this thread has started and not yet reaped, running or ended.
std::string ChildrenOfThisThread() {
    // Linux lists here the process ids of the children started by the calling thread, so children
    // of other threads do not disturb the comparison.
    std::ifstream in("/proc/thread-self/children");
    // Without this check, two failed reads would both give empty text and compare as equal.
    EXPECT_TRUE(in) << "the kernel lists no children in /proc";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FakeOpener, AMissingOpenerIsReportedAndNothingRuns) {
    UrlOpener opener;
    std::string error;
    // Taken before the attempt, so children that were already there do not count against it.
    const std::string before = ChildrenOfThisThread();
    EXPECT_FALSE(opener.Spawn(dir / "no-such-opener", "https://yandrel.example/", error));
    EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
    // A child that was started, failed to run the program and was not reaped would still be listed
    // and make the two texts differ.
    EXPECT_EQ(ChildrenOfThisThread(), before) << "no process was started in its place";
}

}  // namespace
}  // namespace engine
