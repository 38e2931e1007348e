// Files: the one way the game reads a file whole. Every kind of file it reads has a cap, checked
// against the file's size before a byte is read and again while reading, so that a huge, growing
// or endless file costs neither memory nor time: "file: larger than the 8 MiB allowed for a text table".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A kind of file and the most bytes one may hold. The caps are listed, with the shipped files'
// sizes they leave room for, in docs/CONTENT.md.
struct FileKind {
    const char* name = "file";  // in the refusal: "... allowed for a <name>"
    size_t maxBytes = 0;

    static const FileKind SCENE;
    static const FileKind TEMPLATE;
    static const FileKind TEXT_TABLE;
    static const FileKind STORY_FILE;
    static const FileKind DATA_ASSET;  // level list, comics, materials, animations
    static const FileKind PICTURE;
    static const FileKind SOUND;
    static const FileKind FONT;
    static const FileKind SCRIPT;
    static const FileKind PROFILE;
    static const FileKind PLAYER_SETTINGS;
    static const FileKind SAVED_GAME;  // a save's details beside the profile
    static const FileKind JOURNAL;     // what a player has found, beside the profile
    static const FileKind ANALYTICS_SETTINGS;
    static const FileKind ANALYTICS_QUEUE;
};

inline constexpr FileKind FileKind::SCENE{"scene", size_t{4} << 20};
inline constexpr FileKind FileKind::TEMPLATE{"template", size_t{4} << 20};
inline constexpr FileKind FileKind::TEXT_TABLE{"text table", size_t{8} << 20};
inline constexpr FileKind FileKind::STORY_FILE{"story file", size_t{16} << 20};
inline constexpr FileKind FileKind::DATA_ASSET{"data asset", size_t{1} << 20};
// Twice the decoder's cap of pixels (PictureDecoder.h): compressed pixels are rarely larger
// than raw ones.
inline constexpr FileKind FileKind::PICTURE{"picture", size_t{128} << 20};
// Twice the decoder's cap of samples (SoundDecoding.h) and room for the headers: a WAV of
// 32-bit float samples is twice its decoded size.
inline constexpr FileKind FileKind::SOUND{"sound", size_t{129} << 20};
inline constexpr FileKind FileKind::FONT{"font", size_t{32} << 20};
inline constexpr FileKind FileKind::SCRIPT{"script", size_t{16} << 20};
inline constexpr FileKind FileKind::PROFILE{"profile", size_t{1} << 20};
inline constexpr FileKind FileKind::PLAYER_SETTINGS{"player settings file", size_t{64} << 10};
inline constexpr FileKind FileKind::SAVED_GAME{"saved game file", size_t{64} << 10};
// Every level start along every road keeps up to 500 history entries of about 100 bytes.
inline constexpr FileKind FileKind::JOURNAL{"journal", size_t{8} << 20};
inline constexpr FileKind FileKind::ANALYTICS_SETTINGS{"analytics settings file", size_t{64} << 10};
inline constexpr FileKind FileKind::ANALYTICS_QUEUE{"analytics queue", size_t{16} << 20};

class FileReader {
public:
    struct Result {
        enum class Outcome { Ok, NotFound, TooLarge, Failed };
        Outcome outcome = Outcome::Failed;
        std::vector<uint8_t> bytes;
        std::string error;  // for TooLarge and Failed: names the path and the cause
        int cause = 0;      // the errno behind Failed, 0 when the file is not a regular file

        bool Ok() const { return outcome == Outcome::Ok; }
        std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    };

    // The whole file at `path`, refused (TooLarge, no bytes kept) when it holds more than the
    // kind's cap, and refused (Failed) when it is no regular file: a pipe or a device may never end.
    static Result Read(const std::string& path, const FileKind& kind);

    // "8 MiB", "64 KiB", "1000 bytes": a cap as a reader of a message takes it in.
    static std::string SizeText(size_t bytes);
};

}  // namespace engine
