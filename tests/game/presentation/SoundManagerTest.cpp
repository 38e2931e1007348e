/*
 * Drives SoundManager in a headless scene and judges it by the AudioSource state and listener
 * volume its calls leave behind. Looping clips and one-shots go to sources on two separate child
 * objects, so neither interrupts the other. The sources belong to the scene, which is loaded
 * afresh for each test, while the volume is global. The later tests cover the order of click
 * handlers on a button and the fields of UISoundBehaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UISoundBehaviour.h"
#include "tests/game/presentation/PresentationTestFixture.h"

using namespace engine;
using yandrel::SoundManager;

class SoundManagerTest : public test::PresentationSceneFixture {
protected:
    SoundManagerTest() {
        sounds = Get<SoundManager>("SoundManager");
        hum = Assets::Load<AudioClip>("audio/Hum");
        beep = Assets::Load<AudioClip>("audio/Beep");
    }
    // The listener volume is static and outlives the scene, so a test that stops while muted would
    // silence the tests after it.
    ~SoundManagerTest() override { AudioListener::SetVolume(1.0f); }
    AudioSource* LoopSource() { return Find("SoundManager/Loop")->GetComponent<AudioSource>(); }
    // Looked up on each call rather than kept in a field, because the object has no source until
    // the first one-shot is played.
    AudioSource* OneshotSource() { return Find("SoundManager/Oneshot")->GetComponent<AudioSource>(); }

    SoundManager* sounds = nullptr;
    AssetRef<AudioClip> hum, beep;
};

TEST_F(SoundManagerTest, ALoopKeepsPlayingWhileAOneShotPlaysOnTheOtherSource) {
    ASSERT_NE(sounds, nullptr);
    sounds->PlaySound(hum, true);
    sounds->PlaySound(beep, false);
    Step();
    ASSERT_NE(OneshotSource(), nullptr) << "the one-shot object had no source; one was added";
    EXPECT_EQ(LoopSource()->clip(), hum);
    EXPECT_TRUE(LoopSource()->loop());
    EXPECT_TRUE(LoopSource()->IsPlaying());
    EXPECT_EQ(OneshotSource()->clip(), beep);
    EXPECT_FALSE(OneshotSource()->loop());
    EXPECT_TRUE(OneshotSource()->IsPlaying());
    // Half a second outlasts the beep, so the source without the loop flag has run out by itself.
    Run(0.5);
    EXPECT_FALSE(OneshotSource()->IsPlaying()) << "played once";
    EXPECT_TRUE(LoopSource()->IsPlaying());

    sounds->PlaySound({}, true);
    EXPECT_FALSE(LoopSource()->IsPlaying()) << "an empty clip stops the loop";
    // Both sources are started again so that ClearSounds has something to stop on each.
    sounds->PlaySound(hum, true);
    sounds->PlaySound(beep, false);
    sounds->ClearSounds();
    EXPECT_FALSE(LoopSource()->IsPlaying());
    EXPECT_FALSE(OneshotSource()->IsPlaying());
    EXPECT_FALSE(LoopSource()->clip());
}

TEST_F(SoundManagerTest, TheMuteSettingIsTheGlobalListenerVolume) {
    EXPECT_TRUE(sounds->AreSoundsEnabled());
    sounds->ChangeSoundSetting();
    EXPECT_EQ(AudioListener::volume(), 0.0f) << "from 1.0 the first change mutes";
    EXPECT_FALSE(sounds->AreSoundsEnabled());
    sounds->ChangeSoundSetting();
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    // The toggle treats 0.5 as off, so the next change goes up to 1.0 instead of muting.
    AudioListener::SetVolume(0.5f);
    EXPECT_FALSE(sounds->AreSoundsEnabled()) << "only exactly 1.0 counts as on";
    sounds->ChangeSoundSetting();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    sounds->TurnSoundsOff();
    EXPECT_FALSE(sounds->AreSoundsEnabled());
    sounds->TurnSoundsOn();
    EXPECT_TRUE(sounds->AreSoundsEnabled());
}

TEST_F(SoundManagerTest, GetAudioSourceFromObjectAddsExactlyOneSource) {
    SceneObject* bare = world().CreateObject("Bare");
    AudioSource* first = sounds->GetAudioSourceFromObject(bare);
    AudioSource* second = sounds->GetAudioSourceFromObject(bare);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    std::vector<AudioSource*> all;
    bare->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SoundManagerTest, ButtonSoundsAreRegisteredFirstSoTheyStartBeforeTheButtonsAction) {
    Button* ok = Get<Button>("Canvas/Window/OkButton");
    ASSERT_NE(ok, nullptr);
    sounds->AddSoundToAllButtons({});
    EXPECT_EQ(ok->onClick.listenerCount(), 0u) << "an empty array adds nothing";

    std::vector<std::string> seen;
    sounds->AddSoundToAllButtons({ok});
    // The state is sampled inside the click, because a check after Click could not tell which
    // handler ran first. The sound's handler was added earlier, so the beep has to be playing by
    // now.
    ok->onClick.AddListener([&] {
        AudioSource* oneshot = OneshotSource();
        seen.push_back(oneshot && oneshot->IsPlaying() && oneshot->clip() == beep ? "sound already playing"
                                                                                  : "silent");
    });
    Step();
    Click({640, 360});
    EXPECT_EQ(seen, (std::vector<std::string>{"sound already playing"}));

    // The 3 handlers are the first sound, the test's own listener and this second sound; repeats
    // are not filtered out.
    sounds->AddSoundToAllButtons({ok});
    EXPECT_EQ(ok->onClick.listenerCount(), 3u) << "every call adds another handler";
}

// What a window plays when it opens is what its template authored on its UISoundBehaviour.
TEST_F(SoundManagerTest, AWindowsUISoundBehaviourCarriesTheSoundAndLoopFlagOfItsTemplate) {
    auto* windowSound = Get<yandrel::UISoundBehaviour>("Canvas/Window");
    ASSERT_NE(windowSound, nullptr);
    EXPECT_EQ(windowSound->Sound, hum);
    EXPECT_TRUE(windowSound->Loop);

    auto* unset = world().CreateObject("Bare")->AddComponent<yandrel::UISoundBehaviour>();
    EXPECT_FALSE(unset->Sound) << "no sound unless authored";
    EXPECT_FALSE(unset->Loop);
}
