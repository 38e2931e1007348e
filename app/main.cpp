// yandrel: the game's executable. See README.md and docs/SCRIPTING.md for the command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Recording.h"
#include "engine/app/Application.h"

#ifdef YANDREL_HAS_DESKTOP
#include "engine/platform/DesktopBackend.h"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#endif

namespace {

using yandrel::app::CommandLine;

// The command line, or the exit code when the run ends here (help, version, a bad option).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& options) {
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "yandrel: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", CommandLine::Usage());
        return 0;
    }
    if (options.version) {
        std::printf("yandrel %s\n", engine::Application::Version().c_str());
        return 0;
    }
    return std::nullopt;
}

// What a windowed backend is asked for. Scripted runs step by the fixed frame time in every
// backend, so a windowed and a headless run of one script reach the same state.
[[maybe_unused]] engine::WindowOptions WindowOptionsFor(const CommandLine& options) {
    engine::WindowOptions window;
    window.size = {options.width, options.height};
    window.device = options.device.value_or(engine::DeviceKind::Desktop);
    window.deviceForced = options.device.has_value();
    window.fixedFrameTime = !options.script.empty() || !options.gotoTarget.empty() || options.frameTimeGiven;
    window.frameTime = options.frameTime;
    return window;
}

}  // namespace

#ifdef __EMSCRIPTEN__

// In a page the browser owns the loop: main() only starts loading the player's storage and
// returns; the game boots once the storage is in memory, and each animation frame runs one
// frame. Page parameters arrive as the command line (web/site/page.js).
int main(int argc, char** argv) {
    static CommandLine options;
    if (std::optional<int> done = ParseCommandLine(argc, argv, options)) {
        engine::EndBrowserRun(
            *done,
            *done == 0 ? "" : "The page parameters are not valid; the browser console has the details.");
        return *done;
    }
    if (!options.dataDir.empty())
        std::fprintf(stderr, "yandrel: the page keeps its data in browser storage; data-dir ignored\n");
    options.dataDir = engine::kBrowserStorageFolder;
    engine::PrepareBrowserStorage([](bool ok) {
        // Without the stored profile the game would start fresh and overwrite it; the page
        // has already said why.
        if (!ok) return;
        std::string error;
        std::unique_ptr<engine::Platform> platform = engine::CreateWebPlatform(WindowOptionsFor(options), error);
        if (!platform) {
            std::fprintf(stderr, "yandrel: %s\n", error.c_str());
            engine::EndBrowserRun(1, "This browser cannot show the game: it has no WebGL2.");
            return;
        }
        static auto* app = new yandrel::app::GameApp(options);
        const auto finish = [] {
            const int code = app->Shutdown();
            if (!options.script.empty()) {
                if (code == 0)
                    std::printf("script passed\n");
                else
                    std::fprintf(stderr, "script failed with exit code %d\n", code);
            }
            return code;
        };
        if (!app->Boot(std::move(platform))) {
            const int code = finish();
            engine::EndBrowserRun(code, "The game could not start; the browser console has the details.");
            return;
        }
        engine::RunBrowserLoop([] { return app->AnimationFrame(); }, finish);
    });
    return 0;
}

#else

int main(int argc, char** argv) {
    CommandLine options;
    if (std::optional<int> done = ParseCommandLine(argc, argv, options)) return *done;
    // A recording replays from its own start: seed, size, device, data folder.
    if (const int refused = yandrel::app::PrepareReplay(options)) return refused;
    std::string error;

    std::unique_ptr<engine::Platform> platform;
    if (!options.headless) {
#ifdef YANDREL_HAS_DESKTOP
        platform = engine::OpenDesktopBackend(WindowOptionsFor(options), error);
        if (!platform) std::fprintf(stderr, "yandrel: no window (%s); running headless\n", error.c_str());
#else
        std::fprintf(stderr, "yandrel: this build has no window backend; running headless\n");
#endif
    }
    // Without a window a scripted or headless run goes as fast as it can; otherwise the game
    // keeps real time so that it still behaves like the game a person plays.
    const bool realTime = !options.headless && options.script.empty() && options.gotoTarget.empty();
    if (!platform) platform = yandrel::app::MakeHeadlessPlatform(options, realTime);

    yandrel::app::GameApp app(options);
    if (!app.Boot(std::move(platform))) return app.Shutdown();
    while (app.Frame()) {
    }
    return app.Shutdown();
}

#endif
