/*
 * Writes a run's input lines and its log to disk as the run goes, and joins such a folder into one
 * report text. Start moves an unfinished recording aside, empties the folder and opens the files;
 * Frame appends to the current segment and opens the next when its time is full; End closes the
 * files and leaves the marker that a later Start looks for. They share the one State behind S(),
 * whose active flag turns Frame, ReplaceHeader and End into no-ops outside a running recording.
 */
#include "engine/platform/RunRecording.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeaderFile = RunRecording::HEADER_FILE;
constexpr const char* kLogFile = "log.txt";
// Only the presence of this file counts; its content is not read.
constexpr const char* kEndedFile = "ended";
// A log that runs away (an error every frame) stops here; the recording goes on.
constexpr size_t kMostLogBytes = 4u << 20;

struct State {
    std::string base;
    // Stays set after End or Fail, so CurrentReport can still read the files from disk.
    std::string folder;
    std::FILE* segment = nullptr;
    std::FILE* log = nullptr;
    int segmentIndex = 0;
    // The sum of the frames' deltas in the current segment, not wall-clock time.
    double segmentTime = 0.0;
    size_t logBytes = 0;
    int logSink = -1;
    bool active = false;
    // Independent of active: it concerns the earlier run's folder, and stays true until that
    // report is saved or dismissed.
    bool crashPending = false;
};

State& S() {
    static State state;
    return state;
}

// The zero padding makes the order of names the order of numbers, which Report's sort needs:
// segment-000002 comes before segment-000010.
std::string SegmentName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "segment-%06d.yscript", index);
    return name;
}

// A file that cannot be opened reads as an empty string, so Report simply leaves that part out.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sink goes first, so that no log line arrives for a closed file. Clearing the handles makes a
// second call harmless.
void CloseFiles() {
    State& s = S();
    if (s.logSink >= 0) Log::RemoveSink(s.logSink);
    s.logSink = -1;
    if (s.segment) std::fclose(s.segment);
    if (s.log) std::fclose(s.log);
    s.segment = nullptr;
    s.log = nullptr;
}

void WriteLogLine(const LogLine& line) {
    State& s = S();
    if (!s.log || s.logBytes > kMostLogBytes) return;
    const std::string text = std::string(Log::LevelName(line.level)) + ": " + line.text + "\n";
    s.logBytes += text.size();
    // The line that crosses the limit is replaced by the notice. With 4194300 bytes counted, a
    // line of 10 makes 4194310, over 4194304: the notice is written, and later calls return at the
    // check above.
    std::fputs(s.logBytes > kMostLogBytes ? "(the log stops here: it grew past 4 MiB)\n" : text.c_str(), s.log);
    std::fflush(s.log);
}

}  // namespace

void RunRecording::Fail(const std::string& what) {
    State& s = S();
    // Closed before the error is logged, so that the message does not come back through
    // WriteLogLine.
    CloseFiles();
    s.active = false;
    Log::Error("RunRecording: " + what + "; this run is not recorded from here on");
}

// The caller sets segmentIndex first. On failure segment is null, so the caller must stop
// recording before another write.
bool RunRecording::OpenSegment() {
    State& s = S();
    if (s.segment) std::fclose(s.segment);
    const fs::path path = fs::path(s.folder) / SegmentName(s.segmentIndex);
    s.segment = std::fopen(path.string().c_str(), "wb");
    s.segmentTime = 0.0;
    if (!s.segment) return false;
    // Keep the newest segments only: the recording covers the last half hour of play.
    const int oldest = s.segmentIndex - (KEPT_SEGMENTS - 1);
    // One file goes for each one opened: at index 6 oldest is 1, so segment 0 is deleted and 1 to
    // 6 remain. Up to index 5 nothing is removed.
    std::error_code ec;
    if (oldest > 0) fs::remove(fs::path(s.folder) / SegmentName(oldest - 1), ec);
    return true;
}

bool RunRecording::KeepCrashedRun(const std::string& base, std::string& error) {
    std::error_code ec;
    const fs::path folder = fs::path(base) / FOLDER;
    const fs::path crashed = fs::path(base) / CRASHED_FOLDER;
    if (fs::is_directory(folder, ec) && !fs::exists(folder / kEndedFile, ec)) {
        // A rename cannot replace a directory that has files in it, so the older crashed run is
        // removed first.
        fs::remove_all(crashed, ec);
        fs::rename(folder, crashed, ec);
        if (ec) {
            error = "cannot keep the recording of the run that ended abnormally: " + ec.message();
            return false;
        }
    }
    // Also true for a crashed run left by an earlier start, or moved by an earlier call in this
    // one, when there was nothing to move now.
    return fs::is_directory(crashed, ec);
}

bool RunRecording::Start(const std::string& base, const std::string& header, std::string& error) {
    State& s = S();
    // Must precede the reset below, which would otherwise lose the open handles and the sink's
    // number.
    CloseFiles();
    s = State{};
    s.base = base;
    s.folder = (fs::path(base) / FOLDER).string();
    std::error_code ec;
    const fs::path folder = s.folder;
    std::string keepError;
    // Must come before remove_all, which would delete the crashed run's recording. If it cannot be
    // moved, Start gives up and leaves it where it is.
    s.crashPending = KeepCrashedRun(base, keepError);
    if (!keepError.empty()) {
        error = keepError;
        return false;
    }
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + s.folder + ": " + ec.message();
        return false;
    }
    {
        std::ofstream out(folder / kHeaderFile, std::ios::binary);
        out << header;
        if (!out) {
            error = "cannot write " + (folder / kHeaderFile).string();
            return false;
        }
    }
    s.log = std::fopen((folder / kLogFile).string().c_str(), "wb");
    if (!s.log || !OpenSegment()) {
        error = "cannot write in " + s.folder;
        CloseFiles();
        return false;
    }
    // What the log said before the recording began belongs to the run too.
    for (const LogLine& line : Log::Lines()) WriteLogLine(line);
    // Added after the backlog is written, so that new lines follow the old ones in the file.
    s.logSink = Log::AddSink(&WriteLogLine);
    s.active = true;
    return true;
}

bool RunRecording::ReplaceHeader(const std::string& header) {
    State& s = S();
    if (!s.active) return false;
    // Whole or not at all: a run killed meanwhile keeps the header it had.
    const fs::path file = fs::path(s.folder) / kHeaderFile;
    // In the same folder as the header, so the rename stays within one file system and replaces
    // the old file in one step.
    const fs::path part = fs::path(s.folder) / (std::string(kHeaderFile) + ".part");
    {
        std::ofstream out(part, std::ios::binary);
        out << header;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    return !ec;
}

void RunRecording::Frame(const std::string& lines, double delta) {
    State& s = S();
    if (!s.active) return;
    // Checked before writing, so a frame's lines stay together in one segment. With steps of 0.5,
    // frame 600 brings the time to 300 and frame 601 opens the next segment.
    if (s.segmentTime >= SEGMENT_SECONDS) {
        ++s.segmentIndex;
        if (!OpenSegment()) {
            Fail("cannot write " + SegmentName(s.segmentIndex));
            return;
        }
    }
    // Flushed at once: the kernel keeps what was written when the process is killed.
    if (std::fputs(lines.c_str(), s.segment) < 0 || std::fflush(s.segment) != 0) {
        Fail("cannot write " + SegmentName(s.segmentIndex));
        return;
    }
    s.segmentTime += delta;
}

void RunRecording::End() {
    State& s = S();
    if (!s.active) return;
    CloseFiles();
    s.active = false;
    std::ofstream((fs::path(s.folder) / kEndedFile).string(), std::ios::binary) << "";
}

bool RunRecording::Active() {
    return S().active;
}

bool RunRecording::CrashReportPending() {
    return S().crashPending;
}

std::string RunRecording::Report(const std::string& folder) {
    const fs::path dir = folder;
    std::vector<fs::path> segments;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("segment-", 0) == 0) segments.push_back(entry.path());
    }
    // A directory is listed in no particular order, and a replay needs the segments in sequence.
    std::sort(segments.begin(), segments.end());
    // Once segment 6 has been opened, the first name is segment-000001 and the report is marked. A
    // folder without segments counts as trimmed too.
    const bool trimmed = segments.empty() || segments.front().filename() != SegmentName(0);
    std::string report = ReadWhole(dir / kHeaderFile);
    if (trimmed) {
        report += "# The first part of this run's recording was dropped (it kept the last 30 minutes):\n"
                  "# it shows what the player did last, but it cannot be replayed.\n"
                  "trimmed\n";
    }
    for (const fs::path& segment : segments) report += ReadWhole(segment);
    report += "# The run's log:\n";
    // Split again into lines, so that a message holding line breaks gets the comment prefix on
    // each of them.
    std::istringstream log(ReadWhole(dir / kLogFile));
    std::string line;
    while (std::getline(log, line)) report += "# log " + line + "\n";
    return report;
}

std::string RunRecording::CurrentReport() {
    State& s = S();
    if (s.segment) std::fflush(s.segment);
    return s.folder.empty() ? std::string() : Report(s.folder);
}

bool RunRecording::SaveCrashReport(std::string& path, std::string& error) {
    State& s = S();
    if (!s.crashPending) {
        error = "there is no report to save";
        return false;
    }
    const fs::path crashed = fs::path(s.base) / CRASHED_FOLDER;
    const std::string report = Report(crashed.string());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "yandrel-report-%Y%m%d-%H%M%S.yscript", &local);
    const fs::path reports = fs::path(s.base) / REPORTS_FOLDER;
    std::error_code ec;
    // The result is not looked at here: without the folder the stream below fails to open, and
    // that sets the error.
    fs::create_directories(reports, ec);
    const fs::path target = reports / name;
    std::ofstream out(target, std::ios::binary);
    out << report;
    // Closing flushes the buffer, so a full disk shows in the check below, before the crashed
    // recording is deleted. After a failure it stays pending and can be saved again.
    out.close();
    if (!out) {
        error = "cannot write " + target.string();
        return false;
    }
    path = target.string();
    Log::Info("RunRecording: the report of the run that ended abnormally is in " + path);
    DismissCrashReport();
    return true;
}

void RunRecording::DismissCrashReport() {
    State& s = S();
    std::error_code ec;
    // The folder has to go as well as the flag, since KeepCrashedRun reports a crashed run for as
    // long as it exists.
    fs::remove_all(fs::path(s.base) / CRASHED_FOLDER, ec);
    s.crashPending = false;
}

}  // namespace engine
