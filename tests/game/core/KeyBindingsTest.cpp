// The player's key choices: kept in the settings file beside its other keys, read back the same,
// and an old or damaged entry plays with the defaults.
#include "game/core/KeyBindings.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;
using engine::Key;

TEST(KeyBindings, ARebindingIsKeptInTheSettingsFileAndReadBack) {
    test::TempDir dir;
    // A file of an earlier version of the game: volumes only, no keys.
    const std::string old = R"({"version": 1, "musicVolume": 40})";
    test::WriteBytes(dir / PlayerSettings::FILE_NAME, std::vector<uint8_t>(old.begin(), old.end()));
    PlayerSettings settings = PlayerSettings::Load(dir.Path().string());
    KeyBindings keys;
    keys.Read(settings.KeyBindingsJson());
    EXPECT_EQ(keys, KeyBindings()) << "no keys in the file: the defaults";
    EXPECT_EQ(settings.MusicVolume(), 40);

    // I walks up instead of W; E (the next interactable's key) moves to walking right, which
    // takes it from where it was: no key does two things.
    keys.SetKey(KeyAction::WalkUp, 0, Key::I);
    keys.SetKey(KeyAction::WalkRight, 1, Key::E);
    // E was the first key of this action. The slot is left empty and does not fall back to its
    // default, which would again give E two uses.
    EXPECT_EQ(keys.KeysOf(KeyAction::NextInteractable)[0], Key::Unknown);
    keys.SetKey(KeyAction::Back, 0, Key::PadB);  // controller buttons are not the player's to move
    EXPECT_EQ(keys.KeysOf(KeyAction::Back)[0], Key::Escape);
    settings.SetKeyBindingsJson(keys.ToJson());
    ASSERT_TRUE(settings.Save());

    const PlayerSettings again = PlayerSettings::Load(dir.Path().string());
    KeyBindings read;
    read.Read(again.KeyBindingsJson());
    EXPECT_EQ(read, keys);
    EXPECT_EQ(read.KeysOf(KeyAction::WalkUp), (KeyBindings::Keys{Key::I, Key::Up}));
    EXPECT_EQ(read.KeysOf(KeyAction::WalkRight), (KeyBindings::Keys{Key::D, Key::E}));
    // The 40 came from the old file and was never set here, so it has to pass through both the
    // load and the save.
    EXPECT_EQ(again.MusicVolume(), 40) << "the other settings stay";
    const std::string text = test::ReadText(dir / PlayerSettings::FILE_NAME);
    EXPECT_NE(text.find(R"("walkUp": [)"), std::string::npos) << text;
}

TEST(KeyBindings, AnEntryItCannotUnderstandKeepsThatActionsDefault) {
    const struct {
        const char* json;
        const char* why;
    } cases[] = {
        {R"({"walkUp": ["nosuchkey"]})", "an unknown key name"},
        {R"({"walkUp": "w"})", "not a list"},
        {R"({"walkUp": ["w", "up", "i"]})", "more keys than an action has"},
        {R"({"walkUp": ["pad-up"]})", "a controller button"},
        {R"([1, 2])", "not an object"},
        {R"(not json)", "not JSON"},
    };
    for (const auto& c : cases) {
        KeyBindings keys;
        // None of the entries mentions Run, so finding its default again shows that Read starts
        // from the defaults and not from the keys held before.
        keys.SetKey(KeyAction::Run, 0, Key::Z);
        keys.Read(c.json);
        EXPECT_EQ(keys, KeyBindings()) << c.why << ": " << c.json;
    }
    KeyBindings some;
    // An empty list is a valid choice of no keys, a list of one leaves the second slot empty, an
    // unknown action name is ignored without spoiling the rest, and an action that is absent, such
    // as Back, keeps its defaults.
    some.Read(R"({"walkUp": [], "press": ["x"], "somethingNewer": ["y"]})");
    EXPECT_EQ(some.KeysOf(KeyAction::WalkUp), (KeyBindings::Keys{Key::Unknown, Key::Unknown})) << "none chosen";
    EXPECT_EQ(some.KeysOf(KeyAction::Press), (KeyBindings::Keys{Key::X, Key::Unknown}));
    EXPECT_EQ(some.KeysOf(KeyAction::Back), KeyBindings().KeysOf(KeyAction::Back));
}

TEST(KeyBindings, AControllersButtonsDoTheirActionsWhateverTheKeysAreAndNothingWhileAKeyIsChosen) {
    KeyBindings keys;
    // Press is moved off its default keys, so PadA can work below only because controller buttons
    // do not depend on the chosen keys.
    keys.SetKey(KeyAction::Press, 0, Key::X);
    keys.SetKey(KeyAction::Press, 1, Key::Unknown);
    const struct {
        Key pad;
        KeyAction action;
    } cases[] = {{Key::PadA, KeyAction::Press},           {Key::PadB, KeyAction::Back},
                 {Key::PadUp, KeyAction::WalkUp},         {Key::PadRight, KeyAction::WalkRight},
                 {Key::PadLeftShoulder, KeyAction::PreviousInteractable},
                 {Key::PadRightShoulder, KeyAction::NextInteractable}};
    double t = 0.0;
    for (const auto& c : cases) {
        engine::Input::QueueKey(c.pad, true);
        // A queued key counts only from the next BeginFrame, and the time passed in has to move
        // forward with each one.
        engine::Input::BeginFrame(t += 0.1);
        EXPECT_TRUE(keys.Down(c.action)) << engine::KeyName(c.pad);
        EXPECT_TRUE(keys.Held(c.action)) << engine::KeyName(c.pad);
        // A counter-check that the button does not set off an unrelated action as well.
        EXPECT_FALSE(keys.Down(KeyAction::NextFocus)) << engine::KeyName(c.pad);
        KeyBindings::SetChoosingKey(true);
        EXPECT_FALSE(keys.Down(c.action)) << "while a key is chosen, " << engine::KeyName(c.pad);
        // The switch is static and holds for every KeyBindings object, so it is put back before
        // the next case.
        KeyBindings::SetChoosingKey(false);
        engine::Input::QueueKey(c.pad, false);
        engine::Input::BeginFrame(t += 0.1);
        EXPECT_FALSE(keys.Held(c.action)) << engine::KeyName(c.pad);
    }
    // Input state belongs to the whole process, so it is reset for the tests that follow.
    engine::Input::Reset();
}
