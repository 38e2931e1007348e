// Boots the game: reads the command line's choices into the engine and into the run's
// options, wires the backend to the world, builds the world with the game's scenes, and runs
// the frame loop (natively as a loop, in a browser one frame per call). Shutdown ends the run
// in one fixed order (see GameApp::Shutdown); nothing is left to the destruction of statics.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/RunStats.h"
#include "app/ScriptRunner.h"
#include "engine/object/World.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Platform.h"
#include "game/core/RunOptions.h"

namespace engine {
class FolderWatch;
}
namespace yandrel {
class ContentWatcher;
}

namespace yandrel::app {

class BackgroundContentHash;

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();

    // Prepares everything and loads scene 0; false (with a message printed) on failure.
    bool Boot(std::unique_ptr<engine::Platform> platform);
    // Runs one frame; false once the run should end.
    bool Frame();
    // One animation frame of the page: one frame, or, in a scripted run, as many as fit in a
    // short budget, only the first of them drawn (nobody sees the others), so that a long
    // play-through does not wait for software WebGL to draw every frame.
    bool AnimationFrame();
    // Sends the quit event, tears the world down and releases the game's statics; returns the
    // process exit code.
    int Shutdown();

    // The run's recording still waits for the content hash (worked out beside the game after
    // the first screens): its work, and one rewrite of the header, are still to come.
    bool RecordingAwaitsContentHash() const { return !recordingHeader_.empty(); }

    engine::World& world() { return *world_; }
    const RunOptions& runOptions() const { return runOptions_; }

private:
    CommandLine options_;
    // Filled from options_ at boot; the app-wide holder reads it for the game.
    RunOptions runOptions_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScriptRunner> script_;
    // --goto: while its autopilot runs, the script given with --script waits here.
    std::unique_ptr<ScriptRunner> afterGoto_;
    bool goingTo_ = false;
    std::unique_ptr<RunStats> stats_;  // with --stats
    // With --watch: the content folder's changes, applied between frames.
    std::unique_ptr<engine::FolderWatch> folderWatch_;
    std::unique_ptr<ContentWatcher> contentWatcher_;
    // Every run records itself (engine/platform/RunRecording.h); --record also writes here.
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::FILE* recordFile_ = nullptr;
    // The run recording's header waits for the content hash, worked out beside the game.
    std::string recordingHeader_;
    std::unique_ptr<BackgroundContentHash> contentHash_;
    static constexpr long long kFramesBeforeContentHash = 10;
    // Starts the recordings once the backend and the data folder are known.
    bool StartRecording(unsigned long long seed);
    // The app was paused or resumed, by the backend or by a replay.
    void AppPaused(bool paused);
    long long frames_ = 0;
    int exitCode_ = 0;
    bool shutDown_ = false;
    bool screenshotTaken_ = false;
};

// The headless backend for these options; `realTime` paces frames by the wall clock.
std::unique_ptr<engine::Platform> MakeHeadlessPlatform(const CommandLine& options, bool realTime = false);

}  // namespace yandrel::app
