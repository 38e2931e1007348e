// Recordings of real runs as scripts (docs/SCRIPTING.md, "Recordings"): the header that
// names the run's start, and the replay's preparation from it. The lines of the frames come
// from engine::InputRecorder; the run's own recording is engine::RunRecording.
#pragma once

#include <string>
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
std::string ContentHash(const std::string& contentRoot);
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
