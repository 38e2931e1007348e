// Recordings of real runs as scripts (docs/SCRIPTING.md, "Recordings"): the header that
// names the run's start, and the replay's preparation from it. The lines of the frames come
// from engine::InputRecorder; the run's own recording is engine::RunRecording.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "engine/platform/Platform.h"

namespace yandrel::app {

// The format of the recordings this build writes and replays.
constexpr int kRecordingVersion = 1;

// One file of the data folder as it was when the run started.
struct DataFile {
    std::string name;
    std::string bytes;
};

// The files of the data folder a replay starts with: every plain file at its top but the
// reporting clients' own (their settings, id and queue), which a replay must not inherit.
std::vector<DataFile> StartingDataFiles(const std::string& dataFolder);
// FNV-1a (64 bits, hexadecimal) of every file under the content root, by path and bytes.
// Empty when `stop` is set before it is done (checked between reads of 64 KiB).
std::string ContentHash(const std::string& contentRoot, const std::atomic<bool>* stop = nullptr);
// What a recording's header says of the content while its hash is still being worked out;
// a replay of such a recording checks no content.
constexpr const char* kContentHashPending = "pending";

// The content hash worked out on a thread of its own, so that the start does not wait for
// reading every file of the content (it grows with the story). Destroying it stops the
// thread within one read and waits for it.
class BackgroundContentHash {
public:
    explicit BackgroundContentHash(std::string contentRoot);
    ~BackgroundContentHash();
    BackgroundContentHash(const BackgroundContentHash&) = delete;
    BackgroundContentHash& operator=(const BackgroundContentHash&) = delete;
    // The hash, once, when it is done; nothing before and after.
    std::optional<std::string> Take();

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    bool taken_ = false;
    std::string hash_;
    std::thread thread_;
};
std::string Base64Encode(const std::string& bytes);
bool Base64Decode(const std::string& text, std::string& bytes);

// The header lines of a recording of this run: besides the start, whatever changes what the
// run shows (--pseudo-loc; a crash report offered on the first screen, which a replay offers
// too) or makes it unrepeatable (--watch, whose content changes are not in the recording).
std::string RecordingHeader(const CommandLine& options, unsigned long long seed, glm::ivec2 size,
                            engine::DeviceKind device, const std::string& contentHash,
                            const std::vector<DataFile>& dataFiles, bool crashReportOffered = false);

// When the script of `options` is a recording, takes its start into `options` (seed, size,
// device, the way into the game) and puts its data files into a fresh data folder: the one
// --data-dir names, which must be empty or new, or else a new one under the system's
// temporary folder; with a stand-in for the crashed run's recording when the run offered a
// report. Returns 0 to run on (a script that is no recording leaves everything as
// it was), or the exit code with a message on standard error.
int PrepareReplay(CommandLine& options);

}  // namespace yandrel::app
