// Plays every sound of the game on two sources (one looping, one for one-shots) and keeps
// the mute setting, which is the global listener volume: 1.0 is sound on, anything else
// counts as muted. Lives under the app context for the whole run.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class AudioSource;
class Button;
class SceneObject;
}  // namespace engine

namespace yandrel {

class SoundManager : public engine::Component {
    YANDREL_REFLECT
public:
    engine::Handle<engine::SceneObject> AudioListenerObject;
    engine::Handle<engine::SceneObject> AudioSourceLoopObject;
    engine::Handle<engine::SceneObject> AudioSourceOneshotObject;

    bool AreSoundsEnabled() const;
    void TurnSoundsOn();
    void TurnSoundsOff();
    void ChangeSoundSetting();
    // The audio source of `sceneObject`, added to it when it has none.
    engine::AudioSource* GetAudioSourceFromObject(engine::SceneObject* sceneObject);
    void ClearSounds();
    void PlaySound(const engine::AssetRef<engine::AudioClip>& sound, bool loop);
    void AddSoundToAllButtons(const std::vector<engine::Button*>& buttons);

private:
    engine::AssetRef<engine::AudioClip> _buttonSound;
};

}  // namespace yandrel
