// yandrel: the game's executable. See README.md and docs/SCRIPTING.md for the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/services/Application.h"

#ifdef YANDREL_HAS_DESKTOP
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

int main(int argc, char** argv) {
    using yandrel::app::CommandLine;
    CommandLine options;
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

    std::unique_ptr<engine::Platform> platform;
    if (!options.headless) {
#ifdef YANDREL_HAS_DESKTOP
        engine::WindowOptions window;
        window.size = {options.width, options.height};
        window.device = options.device.value_or(engine::DeviceKind::Desktop);
        window.deviceForced = options.device.has_value();
        window.fixedFrameTime = !options.script.empty() || options.frameTimeGiven;
        window.frameTime = options.frameTime;
        platform = engine::CreateDesktopPlatform(window, error);
        if (!platform) std::fprintf(stderr, "yandrel: no window (%s); running headless\n", error.c_str());
#else
        std::fprintf(stderr, "yandrel: this build has no window backend yet; running headless\n");
#endif
    }
    // Without a window a scripted or headless run goes as fast as it can; otherwise the game
    // keeps real time so that it still behaves like the game a person plays.
    const bool realTime = !options.headless && options.script.empty();
    if (!platform) platform = yandrel::app::MakeHeadlessPlatform(options, realTime);

    yandrel::app::GameApp app(options);
    if (!app.Boot(std::move(platform))) return app.Shutdown();
    while (app.Frame()) {
    }
    return app.Shutdown();
}
