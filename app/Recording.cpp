/*
 * Writes the text header that opens a run's recording and, for a replay, reads it back into the
 * command line's options and a data folder. RecordingHeader and PrepareReplay are two halves of
 * one format, so a line changed in one must change in the other; the start word and the base64
 * coding come in matching pairs as well. The content hash lets a replay warn that the content
 * differs, and BackgroundContentHash works it out on its own thread. PrepareReplay has to run
 * before the options go to GameApp, which keeps its own copy.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/content/Content.h"
#include "engine/app/Application.h"
#include "engine/platform/RunRecording.h"

namespace yandrel::app {
namespace {

namespace fs = std::filesystem;

// A data file larger than this is no profile or setting; it is left out of the header.
constexpr std::uintmax_t kMostDataFileBytes = 1u << 20;
// A character's position is its six-bit value, from A as 0 to / as 63. Encoding indexes the string
// and decoding searches it, so the order must not change.
constexpr const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reporting clients keep their settings, id and queue in files named so; a replay gets
// none of them, so that it reports nothing unless its own command line sets reporting up.
bool IsReportingFile(const std::string& name) {
    // rfind with position 0 can match at the start alone, which makes it a prefix test:
    // "analytics-queue" matches, "my-analytics" does not.
    return name.rfind("analytics", 0) == 0 || name.rfind("activation", 0) == 0;
}

// The order decides which choice wins when several are set: a level before --goto, and --goto
// before the start option. SetStart must understand each word returned here.
std::string StartWord(const CommandLine& options) {
    if (!options.level.empty()) return "level:" + options.level;
    if (!options.gotoTarget.empty()) return "new-game";  // the autopilot's inputs are recorded
    switch (options.start) {
        case DevelopmentStart::NewGame:
            return "new-game";
        case DevelopmentStart::Tutorial:
            return "tutorial";
        case DevelopmentStart::Continue:
            return "continue";
        case DevelopmentStart::None:
            break;
    }
    return "menu";
}

// Clears all three start choices first, so that the recorded start replaces whatever the replay's
// own command line asked for. They stay cleared when the word is unknown and false is returned.
// "level:" with no id is six characters long, fails the size test and ends up as unknown.
bool SetStart(CommandLine& options, const std::string& word) {
    options.level.clear();
    options.gotoTarget.clear();
    options.start = DevelopmentStart::None;
    if (word.rfind("level:", 0) == 0 && word.size() > 6) {
        options.level = word.substr(6);
    } else if (word == "new-game") {
        options.start = DevelopmentStart::NewGame;
    } else if (word == "tutorial") {
        options.start = DevelopmentStart::Tutorial;
    } else if (word == "continue") {
        options.start = DevelopmentStart::Continue;
    } else if (word != "menu") {
        return false;
    }
    return true;
}

// Splits at whitespace, with a run of blanks counting as one break; a blank line gives no words.
// An empty field would vanish here and shift the count that PrepareReplay checks.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A path that exists but is not a folder gives false, so PrepareReplay refuses it just like a
// folder with files in it.
bool EmptyOrMissing(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return true;
    return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

}  // namespace

// Looks at the folder's own entries and does not go into subfolders. A folder that does not exist
// sets ec and leaves the loop nothing to visit, so the list is empty.
std::vector<DataFile> StartingDataFiles(const std::string& dataFolder) {
    std::vector<DataFile> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || IsReportingFile(name) || name.find(".tmp-") != std::string::npos) continue;
        // On an error file_size returns the largest value of its type, so a file whose size cannot
        // be read is skipped here too.
        if (entry.file_size(ec) > kMostDataFileBytes) continue;
        files.push_back({name, ReadWhole(entry.path())});
    }
    // Directory order is unspecified; sorting by name gives the same header for the same files.
    std::sort(files.begin(), files.end(), [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
    return files;
}

// A 64-bit FNV-1a hash over each file's relative path and bytes, as 16 hex digits, so a renamed
// file changes it as much as an edited one. Using relative paths lets the same content match under
// another root. The result is empty if `stop` was set while a file was being read.
std::string ContentHash(const std::string& contentRoot, const std::atomic<bool>* stop) {
    std::vector<fs::path> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentRoot, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) paths.push_back(it->path());
    }
    // The hash depends on the order in which files are mixed in, and directory order can differ
    // between machines.
    std::sort(paths.begin(), paths.end());
    std::uint64_t hash = 14695981039346656037ull;
    const auto mixBytes = [&hash](const char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Through unsigned char, because a negative char would be sign-extended and flip the
            // upper bits of the hash as well.
            hash ^= static_cast<unsigned char>(bytes[i]);
            hash *= 1099511628211ull;
        }
    };
    const auto endPart = [&hash] {
        hash ^= 0xff;  // ends each part, so "ab"+"c" and "a"+"bc" differ
        hash *= 1099511628211ull;
    };
    const fs::path root(contentRoot);
    std::vector<char> buffer(size_t{64} << 10);
    for (const fs::path& path : paths) {
        // Lexically: the iterator's paths begin with the root as given, and resolving links
        // on every component cost a readlink each.
        const std::string relative = path.lexically_relative(root).generic_string();
        mixBytes(relative.data(), relative.size());
        endPart();
        std::ifstream in(path, std::ios::binary);
        while (in) {
            // Asked before each block of 64 KiB, so a stop request waits for one block at most and
            // not for a whole large file.
            if (stop && stop->load(std::memory_order_relaxed)) return {};
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read comes up short and sets the fail state, but gcount still tells how
            // much arrived. A file of 100000 bytes is mixed as 65536 and then 34464 bytes.
            mixBytes(buffer.data(), static_cast<size_t>(in.gcount()));
        }
        endPart();
    }
    char text[17];
    // Padded with zeros to 16 digits, since hashes are compared as text; the 17th char of the
    // buffer is the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The thread may run before the constructor returns, and it uses stop_, hash_ and done_. Members
// are initialised in the order of their declaration, so thread_ has to be declared after those
// three.
BackgroundContentHash::BackgroundContentHash(std::string contentRoot)
    : thread_([this, root = std::move(contentRoot)] {
#ifdef __linux__
          // Behind the game's own threads: the hash is wanted only if the run goes wrong.
          setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
          hash_ = ContentHash(root, &stop_);
          // Release here pairs with the acquire in Take: whoever sees done_ set also sees the
          // finished hash_. The store must therefore stay after the write.
          done_.store(true, std::memory_order_release);
      }) {}

// The flag comes before the join; otherwise the destructor would wait for all the content to be
// read. The join is needed because the thread uses this object's members.
BackgroundContentHash::~BackgroundContentHash() {
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
}

// Meant for polling, as GameApp::Frame does: it never blocks, and it hands the hash out once.
// Before the thread is done, after the first successful call, and for a stopped hash it gives
// nullopt.
std::optional<std::string> BackgroundContentHash::Take() {
    if (taken_ || !done_.load(std::memory_order_acquire)) return std::nullopt;
    taken_ = true;
    return hash_.empty() ? std::nullopt : std::optional<std::string>(hash_);
}

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for strings shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        // Takes three bytes as 24 bits and cuts them into four groups of six, highest first. "Man"
        // is 0x4D616E, which gives 19, 22, 5 and 46, or "TWFu".
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        // One or two bytes remain; the missing bits are zero and = fills the group up to four
        // characters. "M" becomes "TQ==" and "Ma" becomes "TWE=".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out.empty() ? "-" : out;  // a script's word cannot be empty
}

// Reverses Base64Encode, including "-" for no bytes. When it returns false, `bytes` may already
// hold the groups decoded before the fault.
bool Base64Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text == "-") return true;
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // strchr also finds the string's terminator, so a null character would pass as value
            // 64 without this test.
            const char* at = c ? std::strchr(kBase64, c) : nullptr;
            // Padding may stand in the last two places of the last group. Once one = has been
            // seen, any other character is refused below.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
                v <<= 6;
                continue;
            }
            if (!at || padding > 0) return false;
            v = (v << 6) | static_cast<unsigned>(at - kBase64);
        }
        bytes += static_cast<char>((v >> 16) & 0xff);
        // Each = stands for one byte less: "TQ==" has two and yields one byte, "TWE=" has one and
        // yields two.
        if (padding < 2) bytes += static_cast<char>((v >> 8) & 0xff);
        if (padding < 1) bytes += static_cast<char>(v & 0xff);
    }
    return true;
}

// The "recording" line must stay ahead of the others, because PrepareReplay takes a file whose
// first word is something else for an ordinary script. GameApp::Frame later searches this text for
// the whole pending content line, so that line's form matters there too. Flag lines appear when
// their flag is set.
std::string RecordingHeader(const CommandLine& options, unsigned long long seed, glm::ivec2 size,
                            engine::DeviceKind device, const std::string& contentHash,
                            const std::vector<DataFile>& dataFiles, bool crashReportOffered) {
    std::string header = "# A recording of a run of yandrel " + engine::Application::Version() +
                         ": replay it with yandrel --script FILE (docs/SCRIPTING.md)\n";
    header += "recording " + std::to_string(kRecordingVersion) + "\n";
    header += "seed " + std::to_string(seed) + "\n";
    header += "size " + std::to_string(size.x) + " " + std::to_string(size.y) + "\n";
    header += std::string("device ") + engine::DeviceKindName(device) + "\n";
    header += "content " + contentHash + "\n";
    header += "start " + StartWord(options) + "\n";
    if (options.pseudoLoc) header += "pseudo-loc\n";
    if (options.watch) header += "watched\n";
    if (crashReportOffered) header += "crashed-run\n";
    for (const DataFile& file : dataFiles) header += "data-file " + file.name + " " + Base64Encode(file.bytes) + "\n";
    return header;
}

// Returns 0 when the run can go on, whether the script is a recording now prepared or no recording
// at all; otherwise a message is printed and the exit code is returned. Options are changed line
// by line, so after a failure they may hold part of the header.
int PrepareReplay(CommandLine& options) {
    if (options.script.empty()) return 0;
    std::ifstream in(options.script, std::ios::binary);
    if (!in) return 0;  // the script runner says why it cannot read it
    const std::string& file = options.script;
    bool recording = false;
    std::vector<DataFile> dataFiles;
    std::string contentHash;
    bool watched = false;
    bool crashedRun = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Drops everything from # on; with no # in the line, find gives npos and substr keeps it
        // whole.
        const std::vector<std::string> w = Words(line.substr(0, line.find('#')));
        if (w.empty()) continue;
        const std::string where = file + ":" + std::to_string(lineNo) + ": ";
        const auto bad = [&](const std::string& why) {
            std::fprintf(stderr, "%s%s\n", where.c_str(), why.c_str());
            return 1;
        };
        if (w[0] == "recording" && w.size() == 2) {
            if (w[1] != std::to_string(kRecordingVersion)) {
                return bad("a recording of format " + w[1] + "; this build replays format " +
                           std::to_string(kRecordingVersion));
            }
            recording = true;
        } else if (!recording) {
            // Nothing in the options has been touched at this point, so an ordinary script keeps
            // its command line as given.
            return 0;  // a script written by hand
        } else if (w[0] == "trimmed") {
            return bad("this recording lost its start (the run kept only its last 30 minutes): it shows what "
                       "the player did last, but cannot be replayed");
        } else if (w[0] == "seed" && w.size() == 2) {
            options.seed = std::strtoull(w[1].c_str(), nullptr, 10);
        } else if (w[0] == "size" && w.size() == 3) {
            // atoi gives 0 for text that is no number, and max raises that to a size of at least
            // 1.
            options.width = std::max(1, std::atoi(w[1].c_str()));
            options.height = std::max(1, std::atoi(w[2].c_str()));
        } else if (w[0] == "device" && w.size() == 2) {
            options.device = w[1] == "handheld" ? engine::DeviceKind::Handheld : engine::DeviceKind::Desktop;
        } else if (w[0] == "content" && w.size() == 2) {
            // A pending hash leaves contentHash empty, which skips the comparison below.
            if (w[1] != kContentHashPending) contentHash = w[1];
        } else if (w[0] == "start" && w.size() == 2) {
            if (!SetStart(options, w[1])) return bad("unknown start \"" + w[1] + "\"");
        } else if (w[0] == "pseudo-loc" && w.size() == 1) {
            options.pseudoLoc = true;
        } else if (w[0] == "watched" && w.size() == 1) {
            watched = true;
        } else if (w[0] == "crashed-run" && w.size() == 1) {
            crashedRun = true;
        } else if (w[0] == "data-file" && w.size() == 3) {
            DataFile data{w[1], {}};
            // The name is joined to the data folder, so a slash or a dot name could lead out of it
            // or name a folder instead of a file.
            if (w[1].find('/') != std::string::npos || w[1] == "." || w[1] == ".." || !Base64Decode(w[2], data.bytes))
                return bad("a data file wants a plain name and its bytes in base64");
            dataFiles.push_back(std::move(data));
        } else {
            break;  // the header ends where the frames begin
        }
    }
    if (!recording) return 0;
    // Boot applies --content's folder later, so the root must be chosen here from the options. The
    // hash is worked out on the calling thread, and a mismatch warns without ending the replay.
    const std::string root = options.contentDir.empty() ? engine::Content::Root() : options.contentDir;
    if (!contentHash.empty() && ContentHash(root) != contentHash) {
        std::fprintf(stderr, "yandrel: %s was recorded with other content than %s: the replay may go elsewhere\n",
                     file.c_str(), root.c_str());
    }
    if (watched) {
        std::fprintf(stderr, "yandrel: %s was recorded with --watch: the content changes made while it ran are not in "
                             "it, so the replay may go elsewhere\n", file.c_str());
    }
    // The recorded start goes into a data folder of its own: a replay never plays on, or
    // overwrites, a player's data.
    if (options.dataDir.empty()) {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // then holds the new folder's name.
        std::string pattern = (fs::temp_directory_path() / "yandrel-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "yandrel: cannot make a data folder for the replay: %s\n", std::strerror(errno));
            return 1;
        }
        options.dataDir = pattern;
        std::fprintf(stderr, "yandrel: replaying %s in the fresh data folder %s\n", file.c_str(), pattern.c_str());
    } else if (!EmptyOrMissing(options.dataDir)) {
        std::fprintf(stderr, "yandrel: a replay starts from the recorded data, and %s already holds files: "
                             "give an empty or new --data-dir\n", options.dataDir.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    for (const DataFile& data : dataFiles) {
        std::ofstream out(fs::path(options.dataDir) / data.name, std::ios::binary);
        out << data.bytes;
        if (!out) {
            std::fprintf(stderr, "yandrel: cannot write %s into %s\n", data.name.c_str(), options.dataDir.c_str());
            return 1;
        }
    }
    // The run began with a report waiting, and so its first screen showed the offer: the
    // replay's does too, with a recording that only says what it stands for.
    if (crashedRun) {
        const fs::path crashed = fs::path(options.dataDir) / engine::RunRecording::CRASHED_FOLDER;
        fs::create_directories(crashed, ec);
        std::ofstream out(crashed / engine::RunRecording::HEADER_FILE, std::ios::binary);
        out << "# A stand-in for the recording of the run before the replayed one, which ended abnormally\n";
        if (!out) {
            std::fprintf(stderr, "yandrel: cannot write %s\n", crashed.string().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace yandrel::app
