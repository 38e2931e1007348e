/*
 * Sends each clip to the looping or the one-shot source according to its loop flag, finding the
 * source on its scene object at the moment of use. The gains are stored here and applied at each
 * play, while muting lives only in the global listener volume, so turning sound off and on leaves
 * the gains untouched.
 */
#include "game/presentation/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"

YANDREL_REGISTER_COMPONENT(yandrel::SoundManager, YFIELD(AudioListenerObject), YFIELD(AudioSourceLoopObject),
                           YFIELD(AudioSourceOneshotObject), YFIELD(_buttonSound))

namespace yandrel {

bool SoundManager::AreSoundsEnabled() const {
    return engine::AudioListener::volume() == 1.0f;
}

void SoundManager::TurnSoundsOn() {
    engine::AudioListener::SetVolume(1.0f);
}

void SoundManager::TurnSoundsOff() {
    engine::AudioListener::SetVolume(0.0f);
}

void SoundManager::ChangeSoundSetting() {
    // Only exactly 1.0 counts as on, so a listener volume of 0.5 would go to 1.0 here, not to 0.0.
    engine::AudioListener::SetVolume(engine::AudioListener::volume() == 1.0f ? 0.0f : 1.0f);
}

engine::AudioSource* SoundManager::GetAudioSourceFromObject(engine::SceneObject* sceneObject) {
    if (!sceneObject) {
        engine::Log::Error("SoundManager.GetAudioSourceFromObject(): no audio source object is set on " +
                           Describe());
        return nullptr;
    }
    if (auto* source = sceneObject->GetComponent<engine::AudioSource>()) return source;
    return sceneObject->AddComponent<engine::AudioSource>();
}

void SoundManager::ClearSounds() {
    for (engine::SceneObject* o : {AudioSourceLoopObject.get(), AudioSourceOneshotObject.get()}) {
        // An unset object logs an error and is skipped, so the other source is still cleared.
        if (engine::AudioSource* source = GetAudioSourceFromObject(o)) {
            source->SetClip({});
            source->Stop();
        }
    }
}

void SoundManager::PlaySound(const engine::AssetRef<engine::AudioClip>& sound, bool loop) {
    engine::AudioSource* source =
        GetAudioSourceFromObject(loop ? AudioSourceLoopObject.get() : AudioSourceOneshotObject.get());
    if (!source) return;
    source->SetClip(sound);
    source->SetLoop(loop);
    // The setters below skip an object that has no source yet; applying the stored gain here makes
    // a volume chosen before the first play count.
    source->SetVolume(loop ? _musicVolume : _effectsVolume);
    source->Play();
}

void SoundManager::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // Looks the source up directly, since GetAudioSourceFromObject would add a missing one or log
    // an error for an unset object.
    if (engine::SceneObject* o = AudioSourceLoopObject.get())
        if (auto* source = o->GetComponent<engine::AudioSource>()) source->SetVolume(_musicVolume);
}

void SoundManager::SetEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (engine::SceneObject* o = AudioSourceOneshotObject.get())
        if (auto* source = o->GetComponent<engine::AudioSource>()) source->SetVolume(_effectsVolume);
}

void SoundManager::AddSoundToAllButtons(const std::vector<engine::Button*>& buttons) {
    // The listeners hold a handle and test it at each click, so a button may outlive this manager.
    // The clip is also read at the click, not when the listener is added.
    const engine::Handle<SoundManager> self(this);
    for (engine::Button* button : buttons) {
        if (!button) continue;
        button->onClick.AddListener([self] {
            if (SoundManager* manager = self.get()) manager->PlaySound(manager->_buttonSound, false);
        });
    }
}

}  // namespace yandrel
