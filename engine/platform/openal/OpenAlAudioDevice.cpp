/*
 * Plays clips and streamed samples through OpenAL, on a real output device or on a loopback device
 * that renders into memory. Creation leaves the device's context current, which the class relies
 * on because the al calls name no context. A clip becomes a buffer that Play attaches to a source;
 * a stream needs StartStream first, then StreamRoom and QueueStream in turn. Calls that detach a
 * source's buffers must also bring its entry in `streams_` up to date. A loopback device moves
 * forward through Update alone.
 */
#include "engine/platform/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <alsa/asoundlib.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

// The loopback extension's names, for OpenAL headers that lack them (the browser's).
#ifndef ALC_SOFT_loopback
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#endif

namespace engine {
namespace {

constexpr int kMixRate = 44100;
using LoopbackOpenFn = ALCdevice* (*)(const ALCchar*);
using RenderSamplesFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

class OpenAlAudioDevice : public AudioDevice {
public:
    // Takes over both handles; the destructor releases them. `render` is null for a real device,
    // which makes Update do nothing.
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, RenderSamplesFn render)
        : device_(device), context_(context), loopback_(loopback), render_(render) {}

    ~OpenAlAudioDevice() override {
        // A newer device may already be current; leave it so.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        // The context goes first: OpenAL refuses to close a device that still has one.
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    std::string description() const override {
        if (loopback_) return "OpenAL loopback (output discarded)";
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return std::string("OpenAL ") + (name ? name : "device");
    }
    bool silent() const override { return loopback_; }

    // OpenAL copies the samples, so the clip need not outlive the buffer. A channel count other
    // than 2 is taken as mono.
    uint32_t CreateBuffer(const AudioClip& clip) override {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip.samples().data(),
                     static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.sampleRate());
        return buffer;
    }
    // OpenAL refuses to delete a buffer that a source still holds, so such sources need a Stop or
    // another buffer first.
    void DeleteBuffer(uint32_t buffer) override {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }
    uint32_t CreateSource() override {
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        return source;
    }
    void DeleteSource(uint32_t source) override {
        ALuint s = source;
        alSourceStop(s);
        // Detaching also empties the queue. Stream buffers still queued could not be deleted
        // below, and their names would be lost with the erased entry.
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
        if (auto it = streams_.find(source); it != streams_.end()) {
            alDeleteBuffers(static_cast<ALsizei>(it->second.all.size()), it->second.all.data());
            streams_.erase(it);
        }
    }
    void Play(uint32_t source, uint32_t buffer, bool loop) override {
        // A playing source accepts no other buffer, hence the stop before the change.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Unqueued(source);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source);
    }
    void Stop(uint32_t source) override {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        Unqueued(source);
    }
    // Readies the source for queued pieces; nothing sounds before QueueStream. The buffers are
    // generated at the first start and reused by later ones until DeleteSource.
    void StartStream(uint32_t source) override {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        // A looping source reports no buffer as processed, so StreamRoom would get none back.
        alSourcei(source, AL_LOOPING, AL_FALSE);
        Stream& stream = streams_[source];
        if (stream.all.empty()) {
            stream.all.resize(STREAM_CHUNKS);
            alGenBuffers(STREAM_CHUNKS, stream.all.data());
        }
        stream.free = stream.all;
    }
    // How many pieces QueueStream can take now; 0 for a source without a stream. Played buffers
    // are reclaimed on the way: with one free and two processed, the result is 3.
    int StreamRoom(uint32_t source) override {
        auto it = streams_.find(source);
        if (it == streams_.end()) return 0;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            it->second.free.push_back(buffer);
        }
        return static_cast<int>(it->second.free.size());
    }
    // Drops the piece silently when no buffer is free, so StreamRoom has to be asked first. That
    // call matters for the restart below as well: alSourcePlay on a stopped source begins at the
    // head of the queue, and played pieces still there would be heard again.
    void QueueStream(uint32_t source, int channels, int sampleRate, std::span<const int16_t> samples) override {
        auto it = streams_.find(source);
        if (it == streams_.end() || it->second.free.empty() || samples.empty()) return;
        ALuint buffer = it->second.free.back();
        it->second.free.pop_back();
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
        // a source that ran dry (a long frame) stopped; it goes on with the new piece
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source);
    }
    // Also false for a stream that ran dry and waits for its next piece.
    bool IsPlaying(uint32_t source) override {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    void SetSourceGain(uint32_t source, float gain) override { alSourcef(source, AL_GAIN, gain); }
    void SetSourcePlacement(uint32_t source, bool spatial, const glm::vec3& p) override {
        alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        if (spatial) {
            alSource3f(source, AL_POSITION, p.x, p.y, -p.z);  // OpenAL's z points out of the screen
        } else {
            // Zero relative to the listener keeps the sound centred wherever the listener goes.
            alSource3f(source, AL_POSITION, 0, 0, 0);
        }
    }
    // z changes sign here just as in SetSourcePlacement; the two must agree, or directions and
    // distances come out wrong. The listener's gain scales the whole mix.
    void SetListener(const glm::vec3& p, float gain) override {
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        alListenerf(AL_GAIN, gain);
    }
    // Renders the loopback mix for the time passed, as no hardware pulls it. Sources advance only
    // as samples are rendered, so without these calls a sound would never finish.
    void Update(float dt) override {
        if (!loopback_ || !render_) return;
        // The fraction of a frame is carried over: a dt of 1/32 s gives 1378.125, so 1378 frames
        // are rendered and 0.125 waits, which adds up to one extra frame after eight calls.
        pending_ += dt * kMixRate;
        // One second at most per call, which bounds the work and the size of `mix_`. After a dt of
        // 3 s, 44100 frames are rendered and 88200 stay pending for later calls.
        const int frames = static_cast<int>(std::min(pending_, static_cast<double>(kMixRate)));
        pending_ -= frames;
        if (frames <= 0) return;
        if (mix_.size() < static_cast<size_t>(frames) * 2) mix_.resize(static_cast<size_t>(kMixRate) * 2);
        render_(device_, mix_.data(), frames);
        int peak = 0;
        // Samples are widened to int before abs, since 32768 does not fit int16_t; a sample of
        // -32768 gives a peak just above 1.
        for (int i = 0; i < frames * 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(mix_[static_cast<size_t>(i)])));
        peak_ = static_cast<float>(peak) / 32767.0f;
    }
    float lastMixPeak() const override { return peak_; }

private:
    // The buffers a streaming source cycles through; `free` are those not queued.
    struct Stream {
        std::vector<ALuint> all;
        std::vector<ALuint> free;
    };
    // Setting a source's buffer (or none) empties its queue: all its stream buffers are free.
    void Unqueued(uint32_t source) {
        if (auto it = streams_.find(source); it != streams_.end()) it->second.free = it->second.all;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    RenderSamplesFn render_;
    double pending_ = 0.0;
    std::vector<int16_t> mix_;
    float peak_ = 0.0f;
    std::unordered_map<uint32_t, Stream> streams_;
};

#if !defined(__EMSCRIPTEN__)
// ALSA writes its own lines to stderr, about ten of them when a machine has no sound card,
// before the game's one warning says the same. They go to the game's debug log instead.
void RouteAlsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = std::string("Audio: ALSA: ") + text;
    if (err != 0) message += std::string(": ") + snd_strerror(err);
    Log::Debug(message + " (" + (function ? function : "?") + ", " + (file ? file : "?") + ":" +
               std::to_string(line) + ")");
}
#endif

// The sound libraries' own output is kept off the terminal, where the game already reports
// in one line what happened to the sound device. With --log-level debug OpenAL Soft keeps its
// own log, and ALSOFT_LOGLEVEL, when set, is left as the user chose it. OpenAL Soft reads the
// variable when it is first used, so this runs before the first call into it.
void QuietSoundLibraries() {
    // The static's initialiser runs once per process, so creating further devices changes nothing
    // here.
    [[maybe_unused]] static const bool quiet = [] {
#if !defined(__EMSCRIPTEN__)
        snd_lib_error_set_handler(&RouteAlsaMessage);
        if (Log::ConsoleLevel() != LogLevel::Debug) setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
        return true;
    }();
}

std::unique_ptr<AudioDevice> OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LoopbackOpenFn>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<RenderSamplesFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    // Pairs ended by 0. They must match how Update reads the mix: two int16_t values per frame at
    // kMixRate.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kMixRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudioDevice>(device, context, true, render);
}

}  // namespace

// `note` is written only when output was wanted and failed. The loopback device is tried even
// then, so a device and a note can come back together.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice(bool wantOutput, std::string& note) {
    QuietSoundLibraries();
    if (wantOutput) {
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            ALCcontext* context = alcCreateContext(device, nullptr);
            if (context && alcMakeContextCurrent(context)) {
                return std::make_unique<OpenAlAudioDevice>(device, context, false, nullptr);
            }
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            note = "the sound device has no usable context";
        } else {
            note = "no sound device could be opened";
        }
    }
    return OpenLoopback();
}

}  // namespace engine
