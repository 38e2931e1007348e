/*
 * Runs the real game inside a test: boots it from a set of options, steps it frame by frame and
 * queues taps as engine input. A test adjusts the options or calls CopyContent before Boot,
 * because Boot hands the options to the app. Waits and taps advance through app->Frame(), and a
 * false from it becomes a failed assertion. Engine state that outlives the app is put back in
 * TearDown.
 */
#include "tests/support/HeadlessGame.h"

#include <unistd.h>

#include <algorithm>

#include "app/GameApp.h"
#include "engine/object/Time.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiQueries.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"

namespace yandrel::test {

namespace fs = std::filesystem;

app::CommandLine HeadlessOptions(const fs::path& dataDir) {
    app::CommandLine options;
    options.dataDir = dataDir.string();
    options.contentDir = YANDREL_STORY_FIXTURE_DIR;
    options.headless = true;
    options.seed = 1;
    options.logLevel = engine::LogLevel::Error;
    return options;
}

::testing::AssertionResult ClickButton(engine::World& world, const std::string& path) {
    // Invokes the handler directly, without input or a frame, so a button that is covered or off
    // screen still fires.
    engine::Button* button = FindOne<engine::Button>(world, path);
    if (!button) return ::testing::AssertionFailure() << "no button at " << path;
    button->onClick.Invoke(button);
    return ::testing::AssertionSuccess();
}

namespace {

// "Suite-Test" of the running test, with the parameter's slash made a file-name character.
std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // "All/Save" and "Load/0" give "All_Save-Load_0"; a slash left in would nest folders.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

// The process id keeps parallel runs apart. Each path builds on the one before, so root, dataDir
// and options must be declared in that order.
HeadlessGameTest::HeadlessGameTest()
    : root(fs::temp_directory_path() / ("yandrel-" + std::to_string(::getpid()) + "-" + TestName())),
      dataDir(root / "data"),
      options(HeadlessOptions(dataDir)),
      previousContentRoot_(engine::Content::Root()) {
    fs::remove_all(root);
    fs::create_directories(dataDir);
}

HeadlessGameTest::~HeadlessGameTest() = default;

void HeadlessGameTest::TearDown() {
    // The app goes first, while its content root and folder still exist.
    app.reset();
    engine::Assets::ClearCache();
    engine::Content::SetRoot(previousContentRoot_);
    engine::Input::Reset();
    engine::Time::SetTimeScale(1.0f);
    fs::remove_all(root);
}

void HeadlessGameTest::CopyContent(const fs::path& overlay) {
    fs::copy(YANDREL_STORY_FIXTURE_DIR, root / "content", fs::copy_options::recursive);
    if (!overlay.empty())
        fs::copy(overlay, root / "content", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Assets already loaded from the old root would otherwise hide the copied files.
    engine::Assets::ClearCache();
    options.contentDir = (root / "content").string();
}

::testing::AssertionResult HeadlessGameTest::Boot() {
    // On a repeated call the new app is constructed before the old one is destroyed.
    app = std::make_unique<app::GameApp>(options);
    if (!app->Boot(app::MakeHeadlessPlatform(options))) return ::testing::AssertionFailure() << "the game did not boot";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessGameTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (!app->Frame()) return ::testing::AssertionFailure() << "the run ended in frame " << i + 1 << " of " << n;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessGameTest::Wait(double seconds) {
    // The slack absorbs rounding: ten frames of 0.1 s sum to just under 1, which would cost a wait
    // of 1 s an eleventh frame. Unscaled time keeps a paused game from stalling the loop.
    const double until = engine::Time::UnscaledTime() + seconds - 1e-6;
    while (engine::Time::UnscaledTime() < until) {
        if (!app->Frame())
            return ::testing::AssertionFailure() << "the run ended during a wait of " << seconds << " s";
    }
    return ::testing::AssertionSuccess();
}

glm::vec2 HeadlessGameTest::ScreenPointOf(glm::vec3 world) const {
    const glm::vec3 target = engine::Camera::main()->WorldToScreenPoint(world);
    // Converts camera target pixels to screen pixels: at a scale of 0.5, 320 becomes 640.
    return glm::vec2(target) / Main::Definitions()->CameraProjectionScaleDefinition;
}

::testing::AssertionResult HeadlessGameTest::Tap(glm::vec2 at) {
    YANDREL_RETURN_IF_FAILED(Wait(pauseBeforeTap));
    const bool finger = options.device == engine::DeviceKind::Handheld;
    if (finger) {
        engine::Input::QueueTouchBegin(0, at);
    } else {
        engine::Input::QueueMouseMove(at);
        engine::Input::QueueMouseButton(0, true, at);
    }
    // Press and release fall in separate frames, so the game sees the pointer held down for one.
    YANDREL_RETURN_IF_FAILED(Frames(1));
    if (finger)
        engine::Input::QueueTouchEnd(0, at);
    else
        engine::Input::QueueMouseButton(0, false, at);
    return Frames(1);
}

::testing::AssertionResult HeadlessGameTest::TapWorld(glm::vec3 world) { return Tap(ScreenPointOf(world)); }

::testing::AssertionResult HeadlessGameTest::TapUi(const std::string& path) {
    const auto found = world().FindByPath(path, false);
    // With several matches the tap could land on the wrong object.
    if (found.size() != 1)
        return ::testing::AssertionFailure() << found.size() << " objects at " << path << ", wanted one";
    const auto point = engine::UiClickPoint(*found.front());
    if (!point) return ::testing::AssertionFailure() << path << " is not on screen";
    return Tap(*point);
}

::testing::AssertionResult HeadlessGameTest::ClickButton(const std::string& path) {
    return test::ClickButton(world(), path);
}

// Valid only after Boot; TearDown or another Boot ends the reference.
engine::World& HeadlessGameTest::world() { return app->world(); }

}  // namespace yandrel::test
