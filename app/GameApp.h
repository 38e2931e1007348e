// Boots the game: reads the command line's choices into the engine, picks the backend,
// builds the world with the game's scenes, and runs the frame loop (natively as a loop, in
// a browser one frame per call).
#pragma once

#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"

namespace yandrel::app {

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();

    // Prepares everything and loads scene 0; false (with a message printed) on failure.
    bool Boot(std::unique_ptr<engine::Platform> platform);
    // Runs one frame; false once the run should end.
    bool Frame();
    // Sends the quit event and tears the world down; returns the process exit code.
    int Shutdown();

    engine::World& world() { return *world_; }
    ScriptRunner* script() { return script_.get(); }
    // Hooks for the presentation modules to complete the script commands.
    void SetScriptServices(ScriptServices services);

private:
    CommandLine options_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScriptRunner> script_;
    long long frames_ = 0;
    int exitCode_ = 0;
    bool shutDown_ = false;
    bool screenshotTaken_ = false;
};

// The headless backend for these options; `realTime` paces frames by the wall clock.
std::unique_ptr<engine::Platform> MakeHeadlessPlatform(const CommandLine& options, bool realTime = false);

}  // namespace yandrel::app
