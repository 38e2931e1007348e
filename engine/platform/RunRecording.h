// The recording every run keeps of itself (InputRecorder's lines) in a folder of the data
// folder, written as the run goes, so that it survives a crash; with the run's log beside it.
// A run that ends normally marks its recording as ended; one that finds an unmarked recording
// at its start knows the run before it ended abnormally and keeps that recording aside, for
// the player to save as a bug report (one file: the recording, whose replay shows the fault,
// with the log as comment lines) or to throw away.
//
// The recording is bounded to the last 30 minutes of play: it is kept in segments of five
// minutes (of the frames' steps), and past six segments the oldest is deleted. A recording
// whose first segment is gone has lost the run's start, and with it the state the game had
// when the kept part begins (the scene, the player's place, every object), which nothing can
// rebuild from the data folder: such a report says `trimmed`, shows what the player did last
// and what the log said, and a replay refuses it.
#pragma once

#include <string>

namespace engine {

class RunRecording {
public:
    static constexpr const char* FOLDER = "recording";
    static constexpr const char* CRASHED_FOLDER = "crashed-run";
    static constexpr const char* REPORTS_FOLDER = "reports";
    static constexpr const char* HEADER_FILE = "header.yscript";
    static constexpr double SEGMENT_SECONDS = 300.0;
    static constexpr int KEPT_SEGMENTS = 6;

    // Keeps a recording in `base`/FOLDER that never ended (its run was killed or crashed) as
    // `base`/CRASHED_FOLDER, replacing an older one; true when a crashed run's recording waits
    // there, so that the run's header can say its first screen offers a report. Start does it too.
    static bool KeepCrashedRun(const std::string& base, std::string& error);
    // Starts the run's recording in `base`/FOLDER with its header. A recording found there
    // that never ended moves to `base`/CRASHED_FOLDER first (replacing an older one), which
    // makes CrashReportPending() true. False, with `error`, when the folder cannot be written:
    // the game runs on unrecorded.
    static bool Start(const std::string& base, const std::string& header, std::string& error);
    // Writes the header again (a line of it was not known at the start); false when the
    // recording is not running or the file cannot be written.
    static bool ReplaceHeader(const std::string& header);
    // Appends one frame's lines; `delta` is its step, which counts towards the segment's time.
    static void Frame(const std::string& lines, double delta);
    // The run ended normally: its recording is complete and no crash.
    static void End();
    static bool Active();

    // A run before this one ended abnormally and its recording waits for an answer.
    static bool CrashReportPending();
    // Writes the crashed run's report to `base`/REPORTS_FOLDER/yandrel-report-DATE.yscript and
    // lets the crashed recording go; `path` is where it went.
    static bool SaveCrashReport(std::string& path, std::string& error);
    static void DismissCrashReport();

    // The report of a recording folder: its header (with `trimmed` when its start is gone),
    // its segments in order, then its log, each line as a comment.
    static std::string Report(const std::string& folder);
    // The current run's recording and log as one report (the page's download).
    static std::string CurrentReport();

private:
    static void Fail(const std::string& what);
    static bool OpenSegment();
};

}  // namespace engine
