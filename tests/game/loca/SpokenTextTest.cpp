// Spoken text: espeak-ng's synthesizer itself (each language's voice makes speech that
// reaches the sound device, and a new text cuts off the old), and the game without the
// library (one log line, the notice on screen at F2, the game going on as before), and the
// check for a running screen reader.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/GameApp.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Speech.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/platform/ScreenReader.h"
#include "engine/ui/Graphic.h"
#include "game/core/Announcer.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

// Keeps count of what a stream source was given.
class CountingDevice : public engine::SilentAudioDevice {
public:
    void QueueStream(uint32_t source, int channels, int sampleRate,
                     std::span<const int16_t> samples) override {
        queuedSamples += static_cast<long long>(samples.size());
        rate = sampleRate;
        SilentAudioDevice::QueueStream(source, channels, sampleRate, samples);
    }
    long long queuedSamples = 0;
    int rate = 0;
};

// Runs the synthesizer's frames until `done` holds or 20 s of wall-clock time went by (the
// synthesis runs on its own thread at the machine's pace).
template <class Done>
bool RunUntil(engine::SpeechSynthesizer& synthesizer, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        synthesizer.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    synthesizer.Update();
    return true;
}

class EspeakSynthesizer : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<CountingDevice>();
        counting = device.get();
        engine::AudioSystem::SetDevice(std::move(device));
    }
    void TearDown() override { engine::AudioSystem::SetDevice(nullptr); }
    CountingDevice* counting = nullptr;
};

TEST_F(EspeakSynthesizer, SaysEachLanguageIntoTheSoundDevice) {
    std::string error;
    auto synthesizer = engine::MakeNativeSpeechSynthesizer(error);
    ASSERT_TRUE(synthesizer) << error;
    synthesizer->Speak("sk", "Dobrý deň, vitaj v hre.", false);
    synthesizer->Speak("cs", "Dobrý den, vítej ve hře.", true);
    synthesizer->Speak("en", "Good day, welcome to the game.", true);
    ASSERT_TRUE(RunUntil(*synthesizer, [&] { return synthesizer->spokenCount() == 3; }));
    // Each sentence is about a second and a half of speech or more.
    EXPECT_GT(synthesizer->spokenSeconds(), 3.0);
    ASSERT_TRUE(RunUntil(*synthesizer, [&] { return counting->queuedSamples > 0; }));
    EXPECT_GT(counting->rate, 8000);
}

TEST_F(EspeakSynthesizer, ANewTextCutsOffTheOneBeingSaid) {
    std::string error;
    auto synthesizer = engine::MakeNativeSpeechSynthesizer(error);
    ASSERT_TRUE(synthesizer) << error;
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "Toto je dlhá veta, ktorú nikto nedopočuje. ";
    synthesizer->Speak("sk", longText, false);
    synthesizer->Speak("sk", "Koniec.", true);
    // Cut off, with what waited behind it: only the last text is said in full.
    synthesizer->Speak("en", "Stop.", false);
    ASSERT_TRUE(RunUntil(*synthesizer, [&] { return synthesizer->spokenCount() >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(synthesizer->spokenCount(), 1);
    EXPECT_LT(synthesizer->spokenSeconds(), 20.0);
}

TEST(SpeechLibrary, MissingLibraryGivesTheReason) {
    ::setenv("YANDREL_SPEECH_LIBRARY", "libyandrel-no-such-speech.so.1", 1);
    std::string error;
    auto synthesizer = engine::MakeNativeSpeechSynthesizer(error);
    ::unsetenv("YANDREL_SPEECH_LIBRARY");
    EXPECT_FALSE(synthesizer);
    EXPECT_NE(error.find("the speech library cannot be loaded"), std::string::npos) << error;
}

// The game on a machine without espeak-ng: two presses of F2 want the voice, and so does the
// first start's hint a second later; the log says once that spoken text is unavailable, F2
// shows the notice, and the flags still choose a language.
class WithoutSpeechLibrary : public test::HeadlessGameTest {
protected:
    void SetUp() override { ::setenv("YANDREL_SPEECH_LIBRARY", "libyandrel-no-such-speech.so.1", 1); }
    void TearDown() override {
        ::unsetenv("YANDREL_SPEECH_LIBRARY");
        HeadlessGameTest::TearDown();
    }
    ::testing::AssertionResult PressF2() {
        engine::Input::QueueKey(engine::Key::F2, true);
        YANDREL_RETURN_IF_FAILED(Frames(1));
        engine::Input::QueueKey(engine::Key::F2, false);
        return Frames(1);
    }
    static int UnavailableLines() {
        int lines = 0;
        for (const engine::LogLine& line : engine::Log::Lines())
            if (line.text.find("Spoken text is unavailable: the speech library cannot be loaded") !=
                std::string::npos)
                ++lines;
        return lines;
    }
};

TEST_F(WithoutSpeechLibrary, SaysSoOnceAndShowsTheNoticeAtF2) {
    engine::Log::ClearRecord();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(UnavailableLines(), 0) << "the library is opened only when wanted";
    EXPECT_TRUE(world().FindByPath("SpokenTextNotice(Clone)", true).empty());

    ASSERT_TRUE(PressF2());
    EXPECT_EQ(UnavailableLines(), 1);
    EXPECT_FALSE(SpokenText::Enabled());
    auto* notice = FindOne<engine::Text>("SpokenTextNotice(Clone)/Notice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->object().activeInHierarchy());
    EXPECT_EQ(notice->text(), "Hlasné čítanie tu nie je k dispozícii.");
    ASSERT_TRUE(PressF2());
    EXPECT_EQ(UnavailableLines(), 1);

    // It goes after a while, and the screen works as before.
    ASSERT_TRUE(Wait(5.0));
    EXPECT_EQ(UnavailableLines(), 1);
    EXPECT_TRUE(world().FindByPath("SpokenTextNotice(Clone)", true).empty());
    ASSERT_TRUE(TapUi("Flags/English"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(world().activeScene()->name(), "Gdpr");
}

}  // namespace

namespace {

// The screen-reader check never starts a bus: without an address or socket it says so; on a
// session bus of its own (a private dbus-daemon) without the accessibility service it reads
// "not running" without starting one.
TEST(ScreenReaderCheck, AsksOnlyARunningBusAndStartsNothing) {
    const char* savedAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string address = savedAddress ? savedAddress : "";
    const std::string runtime = savedRuntime ? savedRuntime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-yandrel-runtime", 1);
    std::string how;
    EXPECT_FALSE(engine::ScreenReaderRunning(how));
    EXPECT_EQ(how, "no session bus is running");

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:", 1);
    EXPECT_FALSE(engine::ScreenReaderRunning(how));
    EXPECT_EQ(how, "no session bus is running");

    if (FILE* daemon =
            ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r")) {
        char line[512] = {};
        char pid[64] = {};
        const bool started = std::fgets(line, sizeof line, daemon) && std::fgets(pid, sizeof pid, daemon);
        ::pclose(daemon);
        if (started) {
            std::string bus = line;
            while (!bus.empty() && (bus.back() == '\n' || bus.back() == '\r')) bus.pop_back();
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
            EXPECT_FALSE(engine::ScreenReaderRunning(how));
            EXPECT_EQ(how, "the accessibility bus is not running");
            ::kill(std::atoi(pid), SIGTERM);
        } else {
            ADD_FAILURE() << "dbus-daemon did not start";
        }
    }
    if (savedAddress)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (savedRuntime)
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
