// Plays every sound of the game on two sources (one looping, one for one-shots) and keeps
// the mute setting, which is the global listener volume: 1.0 is sound on, anything else
// counts as muted. Beneath that, the music volume is the loop source's own gain and the effects
// volume the one-shot source's (0 to 1 each; the player's settings hold them). Lives under the
// app context for the whole run.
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

    float MusicVolume() const { return _musicVolume; }
    float EffectsVolume() const { return _effectsVolume; }
    // Clamped to 0..1 and applied at once, to what plays now too.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);

private:
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    engine::AssetRef<engine::AudioClip> _buttonSound;
};

}  // namespace yandrel
