/*
 * Gives the tests their reference profiles and reads and writes whole files for them.
 * ReferenceNames answers trouble with the folder by an empty list, while the file helpers throw
 * std::runtime_error with the path, so a test stops at the cause. ReadText goes through ReadBytes
 * and so fails the same way.
 */
#include "tests/support/ReferenceFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace yandrel::test {

std::filesystem::path ReferenceDir() {
    return std::filesystem::path(YANDREL_TEST_DATA_DIR) / "profiles";
}

std::vector<std::string> ReferenceNames() {
    std::vector<std::string> names;
    // Called while the test program registers its cases: a missing folder must not abort it
    // (ReferenceFilesTest reports it by name instead).
    std::error_code error;
    if (!std::filesystem::is_directory(ReferenceDir(), error)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(ReferenceDir(), error)) {
        if (entry.path().extension() == ".DATA") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the order of the registered cases stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed too, so a missing parent folder also ends here.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yandrel-test-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's in place, so path_ can be taken from the
    // string only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have made the folder read-only, and then its entries could not be deleted. The
    // error code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace yandrel::test
