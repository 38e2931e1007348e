// Test helpers: the reference profile files under tests/data/profiles, and small file utilities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yandrel::test {

// The folder of reference profile files (NAME.DATA with NAME.json beside it).
std::filesystem::path ReferenceDir();
// Names (without extension) of every NAME.DATA there, sorted; empty when the folder is missing.
std::vector<std::string> ReferenceNames();
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh, empty folder for one test, removed again when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace yandrel::test
