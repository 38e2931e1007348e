// Components of the audio module: AudioSource (plays a clip) and AudioListener (where
// spatial sounds are heard from), with the global listener volume. AudioSystem connects
// them to the device once a frame.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecoding.h"
#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {

class AudioSource : public Component {
    YANDREL_REFLECT
public:
    const AssetRef<AudioClip>& clip() const { return clip_; }
    void SetClip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool spatial() const { return spatial_; }

    // Starts the clip from its beginning; whatever the source played stops. With no clip
    // the source stays silent. A streamed clip is decoded a piece at a time while it plays.
    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void FeedStream(AudioDevice& device);
    AssetRef<AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float volume_ = 1.0f;
    bool spatial_ = false;
    uint32_t deviceSource_ = 0;
    bool started_ = false;  // Play() was called and Stop() was not
    std::unique_ptr<VorbisStream> stream_;  // a streamed clip's decoder while it plays
    bool streamDone_ = false;               // the stream gave its last piece (or failed)
    std::vector<int16_t> chunk_;
};

class AudioListener : public Component {
    YANDREL_REFLECT
public:
    // The global listener volume (the master volume) of the whole app: 1 full, 0 muted.
    static float volume() { return volume_; }
    static void SetVolume(float volume);
    // The first enabled listener, or null.
    static AudioListener* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume_ = 1.0f;
};

class AudioSystem {
public:
    // Takes the device that sources play on (null: none, sources only keep their state).
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice* device();
    // Grows with every new device, so handles made on an earlier one are not reused.
    static uint32_t deviceGeneration();
    // Once a frame: the listener's place and volume, then the device's own work.
    static void Update(float unscaledDt);
};

}  // namespace engine
