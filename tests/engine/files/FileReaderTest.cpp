// The one file reader: a file over its kind's cap is refused by name, whatever size the file
// system gives it.
#include "engine/files/FileReader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ReferenceFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using yandrel::test::TempDir;
using yandrel::test::WriteBytes;

TEST(FileReader, ReadsAFileUpToItsCapAndRefusesOneByteMoreNamingTheCapAndTheKind) {
    TempDir dir;
    WriteBytes(dir / "eight", std::vector<uint8_t>(8, 'x'));
    const FileKind table{"text table", 8};

    const FileReader::Result whole = FileReader::Read(dir / "eight", table);
    ASSERT_TRUE(whole.Ok()) << whole.error;
    EXPECT_EQ(whole.text(), "xxxxxxxx");

    const FileReader::Result over = FileReader::Read(dir / "eight", FileKind{"text table", 7});
    EXPECT_EQ(over.outcome, FileReader::Result::Outcome::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(over.error, dir / "eight" + ": larger than the 7 bytes allowed for a text table");
}

TEST(FileReader, AFileLongerThanItsStatedSizeIsCutOneBytePastTheCap) {
    // The kernel's files say they are empty and are not; a file that grows while it is read
    // looks the same to the reader.
    const std::string status = "/proc/self/status";
    ASSERT_EQ(fs::file_size(status), 0u);

    const FileReader::Result cut = FileReader::Read(status, FileKind{"status", 16});
    EXPECT_EQ(cut.outcome, FileReader::Result::Outcome::TooLarge);
    EXPECT_EQ(cut.error, status + ": larger than the 16 bytes allowed for a status");

    const FileReader::Result whole = FileReader::Read(status, FileKind{"status", size_t{1} << 20});
    ASSERT_TRUE(whole.Ok()) << whole.error;
    EXPECT_NE(whole.text().find("VmPeak"), std::string_view::npos);
}

TEST(FileReader, NamesCapsAsAReaderTakesThemIn) {
    EXPECT_EQ(FileReader::SizeText(FileKind::TEXT_TABLE.maxBytes), "8 MiB");
    EXPECT_EQ(FileReader::SizeText(FileKind::ANALYTICS_SETTINGS.maxBytes), "64 KiB");
    EXPECT_EQ(FileReader::SizeText(1000), "1000 bytes");
    EXPECT_EQ(FileReader::SizeText(1), "1 byte");
}

}  // namespace
}  // namespace engine
