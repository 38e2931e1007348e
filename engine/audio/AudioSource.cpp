/*
 * Connects the sources and listeners of a scene to one sound device shared by the program, and
 * implements the silent device that only keeps time. Enabled components enter themselves in static
 * lists, which AudioSystem::Update reads once a frame to place the listener and spatial sources
 * and to refill streams before it advances the device. A decoded clip is uploaded once per device
 * and played from that buffer, while a streamed clip is decoded piece by piece into the queue of
 * its source. Replacing the device raises a generation number, by which clips recognise buffers of
 * an earlier device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_COMPONENT(engine::AudioSource, ::engine::MakeField<Self>("clip", &Self::clip_),
                           ::engine::MakeField<Self>("loop", &Self::loop_),
                           ::engine::MakeField<Self>("playOnAwake", &Self::playOnAwake_),
                           ::engine::MakeField<Self>("volume", &Self::volume_),
                           ::engine::MakeField<Self>("spatial", &Self::spatial_))
YANDREL_REGISTER_COMPONENT(engine::AudioListener)

namespace engine {
namespace {

SilentAudioDevice::Source UsedSource() {
    SilentAudioDevice::Source s;
    s.used = true;
    return s;
}

std::unique_ptr<AudioDevice>& Device() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

// A new clip stores generation 0, so starting at 1 keeps it from matching before its first upload.
uint32_t gGeneration = 1;

std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

// ---------------------------------------------------------------- silent device

uint32_t SilentAudioDevice::CreateBuffer(const AudioClip& clip) {
    buffers_.push_back(clip.length());
    return static_cast<uint32_t>(buffers_.size());
}

// The length stays in place: handles are positions in buffers_, and removing an entry would shift
// the later ones.
void SilentAudioDevice::DeleteBuffer(uint32_t) {}

uint32_t SilentAudioDevice::CreateSource() {
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (!sources_[i].used) {
            sources_[i] = UsedSource();
            return static_cast<uint32_t>(i + 1);
        }
    }
    sources_.push_back(UsedSource());
    return static_cast<uint32_t>(sources_.size());
}

void SilentAudioDevice::DeleteSource(uint32_t source) {
    if (source >= 1 && source <= sources_.size()) sources_[source - 1] = Source{};
}

void SilentAudioDevice::Play(uint32_t source, uint32_t buffer, bool loop) {
    if (source < 1 || source > sources_.size()) return;
    Source& s = sources_[source - 1];
    s.queued.clear();
    s.playing = buffer >= 1 && buffer <= buffers_.size();
    s.loop = loop;
    s.remaining = s.playing ? buffers_[buffer - 1] : 0.0f;
}

void SilentAudioDevice::Stop(uint32_t source) {
    if (source < 1 || source > sources_.size()) return;
    sources_[source - 1].playing = false;
    sources_[source - 1].queued.clear();
}

bool SilentAudioDevice::IsPlaying(uint32_t source) {
    return source >= 1 && source <= sources_.size() && sources_[source - 1].playing;
}

void SilentAudioDevice::StartStream(uint32_t source) {
    if (source < 1 || source > sources_.size()) return;
    sources_[source - 1] = UsedSource();
}

int SilentAudioDevice::StreamRoom(uint32_t source) {
    if (source < 1 || source > sources_.size()) return 0;
    return STREAM_CHUNKS - static_cast<int>(sources_[source - 1].queued.size());
}

void SilentAudioDevice::QueueStream(uint32_t source, int channels, int sampleRate, std::span<const int16_t> samples) {
    if (source < 1 || source > sources_.size() || channels <= 0 || sampleRate <= 0) return;
    Source& s = sources_[source - 1];
    if (static_cast<int>(s.queued.size()) >= STREAM_CHUNKS) return;
    s.queued.push_back(static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
                       static_cast<float>(sampleRate));
    s.playing = true;
    s.loop = false;
}

void SilentAudioDevice::Update(float dt) {
    for (Source& s : sources_) {
        if (!s.queued.empty()) {
            // a stream plays its chunks in turn and stops when it runs dry
            float left = dt;
            // With two chunks of 0.5 s and a dt of 0.7, the first is erased and the remaining 0.2
            // leaves 0.3 of the second.
            while (!s.queued.empty() && left > 0.0f) {
                const float used = std::min(left, s.queued.front());
                s.queued.front() -= used;
                left -= used;
                if (s.queued.front() <= 0.0f) s.queued.erase(s.queued.begin());
            }
            if (s.queued.empty()) s.playing = false;
            continue;
        }
        if (!s.playing || s.loop) continue;
        s.remaining -= dt;
        if (s.remaining <= 0.0f) s.playing = false;
    }
}

// ---------------------------------------------------------------- source

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = AudioSystem::device(); d && deviceSource_) d->SetSourceGain(deviceSource_, volume_);
}

void AudioSource::Play() {
    AudioDevice* d = AudioSystem::device();
    // Set before the device check, so that without a device the source still counts as playing
    // until Stop.
    started_ = static_cast<bool>(clip_);
    if (!d) return;
    if (!deviceSource_) deviceSource_ = d->CreateSource();
    // A decoder left over from a streamed clip would make AudioSystem::Update queue its pieces
    // over a decoded clip started next.
    stream_.reset();
    if (!clip_) {
        d->Stop(deviceSource_);
        return;
    }
    if (clip_->streamed()) {
        d->SetSourceGain(deviceSource_, volume_);
        d->SetSourcePlacement(deviceSource_, spatial_, transform().position());
        d->StartStream(deviceSource_);
        std::string error;
        stream_ = VorbisStream::Open(clip_->encoded(), error);
        if (!stream_) {
            Log::Error("Audio: " + clip_->name() + ": " + error);
            started_ = false;
            return;
        }
        streamDone_ = false;
        FeedStream(*d);
        return;
    }
    const uint32_t generation = AudioSystem::deviceGeneration();
    // Zero means that the clip has no buffer on this device, also when it had one on an earlier
    // device. The new handle is stored in the clip, so later plays reuse it, whichever source
    // starts them.
    if (!clip_->deviceBuffer(generation)) clip_->SetDeviceBuffer(d->CreateBuffer(*clip_), generation);
    d->SetSourceGain(deviceSource_, volume_);
    d->SetSourcePlacement(deviceSource_, spatial_, transform().position());
    d->Play(deviceSource_, clip_->deviceBuffer(generation), loop_);
}

// Decodes until the device queue is full or the stream has ended. Play and AudioSystem::Update
// call this only with stream_ set, which the code relies on.
void AudioSource::FeedStream(AudioDevice& device) {
    // Half a second a piece: a few of them outlast the longest frame of a scene load.
    const size_t pieceFrames = static_cast<size_t>(stream_->sampleRate()) / 2;
    const size_t channels = static_cast<size_t>(stream_->channels());
    // At 44100 Hz in stereo a piece is 22050 frames, or 44100 samples, and a full queue of four
    // pieces lasts 2 seconds.
    chunk_.resize(pieceFrames * channels);
    while (!streamDone_ && device.StreamRoom(deviceSource_) > 0) {
        const size_t n = stream_->Read(chunk_.data(), pieceFrames, loop_);
        // A short read marks the end or damage, and no further read follows; the frames it did
        // give are still queued below.
        if (n < pieceFrames) {
            streamDone_ = true;
            if (!stream_->error().empty()) Log::Error("Audio: " + clip_->name() + ": " + stream_->error());
        }
        if (n > 0) device.QueueStream(deviceSource_, stream_->channels(), stream_->sampleRate(), {chunk_.data(), n * channels});
    }
}

void AudioSource::Stop() {
    started_ = false;
    stream_.reset();
    if (AudioDevice* d = AudioSystem::device(); d && deviceSource_) d->Stop(deviceSource_);
}

bool AudioSource::IsPlaying() const {
    if (!started_) return false;
    AudioDevice* d = AudioSystem::device();
    if (!d) return true;
    // The queue can run dry between two feeds, which is a pause and not the end while the decoder
    // has more to give.
    if (stream_ && !streamDone_) return true;
    return deviceSource_ && d->IsPlaying(deviceSource_);
}

void AudioSource::OnEnable() {
    Sources().push_back(this);
    // Applies to each enable, so a source that is switched off and on again starts its clip over.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    auto& all = Sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Stop();
}

void AudioSource::OnDestroy() {
    stream_.reset();
    if (AudioDevice* d = AudioSystem::device(); d && deviceSource_) d->DeleteSource(deviceSource_);
    deviceSource_ = 0;
}

// ---------------------------------------------------------------- listener

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioListener::Active() {
    // Listeners stand in the order they were enabled; one that is about to be destroyed is passed
    // over and the next takes its place.
    for (AudioListener* l : Listeners()) {
        if (!l->IsPendingDestroy() && !l->object().IsPendingDestroy()) return l;
    }
    return nullptr;
}

void AudioListener::OnEnable() {
    Listeners().push_back(this);
}

void AudioListener::OnDisable() {
    auto& all = Listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---------------------------------------------------------------- system

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Sources and clips hold handles of the old device; they get new ones on their next play.
    // What was playing starts again on the new device (the sound device replaces the silent
    // one a frame after the first screen, when the first screen's music has just begun).
    std::vector<AudioSource*> playing;
    for (AudioSource* s : Sources()) {
        // Asked before the handles below are cleared and while the old device can still answer.
        // With a null device nothing is restarted.
        if (device && s->IsPlaying()) playing.push_back(s);
        s->deviceSource_ = 0;
        s->started_ = false;
        s->stream_.reset();
    }
    Device() = std::move(device);
    // Raised before the restarts, so that Play sees the clips' buffers as outdated and uploads
    // them again.
    ++gGeneration;
    for (AudioSource* s : playing) s->Play();
}

uint32_t AudioSystem::deviceGeneration() {
    return gGeneration;
}

AudioDevice* AudioSystem::device() {
    return Device().get();
}

void AudioSystem::Update(float unscaledDt) {
    AudioDevice* d = device();
    if (!d) return;
    const AudioListener* listener = AudioListener::Active();
    // Without a listener, sounds are heard from the origin; a changed global volume also reaches
    // the device here.
    d->SetListener(listener ? listener->transform().position() : glm::vec3(0.0f), AudioListener::volume());
    for (AudioSource* s : Sources()) {
        if (s->spatial_ && s->deviceSource_)
            d->SetSourcePlacement(s->deviceSource_, true, s->transform().position());
        if (s->stream_ && s->started_ && s->deviceSource_) s->FeedStream(*d);
    }
    // Comes last, so the chunks queued above are there before the device advances its time.
    d->Update(unscaledDt);
}

}  // namespace engine
