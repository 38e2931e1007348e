#include "engine/audio/Speech.h"

#ifdef __EMSCRIPTEN__

// The page's half (engine/platform/web/yandrel_web.js): the live region, and the voices.
extern "C" void yandrel_page_announce(const char* language, const char* text, int speak, int queued);
extern "C" void yandrel_page_speech_stop();

namespace engine {
namespace {

class WebSpeechSynthesizer final : public SpeechSynthesizer {
public:
    void Speak(const std::string& language, const std::string& text, bool queued) override {
        yandrel_page_announce(language.c_str(), text.c_str(), 1, queued ? 1 : 0);
        ++spoken_;
    }
    void Stop() override { yandrel_page_speech_stop(); }
    int spokenCount() const override { return spoken_; }
    double spokenSeconds() const override { return 0.0; }

private:
    int spoken_ = 0;
};

}  // namespace

std::unique_ptr<SpeechSynthesizer> MakeNativeSpeechSynthesizer(std::string&) {
    return std::make_unique<WebSpeechSynthesizer>();
}

void AnnounceInPage(const std::string& language, const std::string& text, bool queued) {
    yandrel_page_announce(language.c_str(), text.c_str(), 0, queued ? 1 : 0);
}

}  // namespace engine

#else

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// espeak-ng's ABI name; Debian's libespeak-ng1.
constexpr const char* kLibraryName = "libespeak-ng.so.1";

struct EspeakLibrary {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
};

template <typename Fn>
bool Find(void* handle, const char* library, const char* name, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn && error.empty()) error = std::string(library) + " has no " + name;
    return fn != nullptr;
}

// A piece of speech on its way from the synthesis thread to the sound device: samples, or the
// end of one text (its length, for the count of what was said).
struct Piece {
    std::vector<int16_t> samples;
    bool cut = false;  // what played before must stop first
};

// espeak-ng, started once a process: its library keeps global state that does not start again
// after espeak_Terminate, so the engine stays (its thread waiting) until the process ends, and
// each game run's synthesizer uses it in turn.
class EspeakEngine {
public:
    // The engine, started at the first call; null with `error` (the same every time) when the
    // library, a function or its voices are missing.
    static EspeakEngine* Get(std::string& error) {
        // Tests name a library that is not there, to play a machine without it; that asks anew.
        const char* name = std::getenv("YANDREL_SPEECH_LIBRARY");
        if (name && *name && std::string(name) != kLibraryName) return Started(name, error);
        static std::string failure;
        static EspeakEngine* engine = Started(kLibraryName, failure);
        if (!engine) error = failure;
        return engine;
    }

    int sampleRate() const { return sampleRate_; }

    void Speak(const std::string& language, const std::string& text, bool queued) {
        {
            std::lock_guard lock(mutex_);
            if (!queued) CutLocked();
            waiting_.push_back(Request{language, text});
        }
        wake_.notify_all();
    }

    void Stop() {
        std::lock_guard lock(mutex_);
        CutLocked();
    }

    // What was synthesised since the last call, in order; false (and nothing touched) when
    // there is nothing new, which costs one atomic read.
    bool Take(std::vector<Piece>& out) {
        if (!hasReady_.load(std::memory_order_acquire)) return false;
        std::lock_guard lock(mutex_);
        out.swap(ready_);
        ready_.clear();
        hasReady_ = false;
        return true;
    }

    void ResetCounts() {
        spoken_ = 0;
        samples_ = 0;
    }
    int spokenCount() const { return spoken_.load(); }
    long long samples() const { return samples_.load(); }

private:
    struct Request {
        std::string language;
        std::string text;
    };

    // Never deleted: a thread that failed to start may still be on its way out.
    static EspeakEngine* Started(const std::string& library, std::string& error) {
        // Held here for the process, so that a leak check sees them kept rather than lost.
        static auto* kept = new std::vector<EspeakEngine*>;
        auto* engine = new EspeakEngine;
        kept->push_back(engine);
        return engine->Start(library, error) ? engine : nullptr;
    }

    bool Start(const std::string& library, std::string& error) {
        // Kept for the rest of the process: espeak's state lives in it.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = std::string("the speech library cannot be loaded: ") + (why ? why : library.c_str());
            return false;
        }
        const bool found =
            Find(handle, library.c_str(), "espeak_Initialize", lib_.initialize, error) &
            Find(handle, library.c_str(), "espeak_SetSynthCallback", lib_.setSynthCallback, error) &
            Find(handle, library.c_str(), "espeak_SetVoiceByProperties", lib_.setVoiceByProperties, error) &
            Find(handle, library.c_str(), "espeak_Synth", lib_.synth, error);
        if (!found) return false;
        std::unique_lock lock(mutex_);
        std::thread([this] { Run(); }).detach();
        started_.wait(lock, [this] { return sampleRate_ != 0; });
        if (sampleRate_ < 0) {
            error = "the speech library cannot start (are its voices, espeak-ng-data, installed?)";
            return false;
        }
        return true;
    }

    void CutLocked() {
        waiting_.clear();
        ++generation_;
        ready_.push_back(Piece{{}, true});
        hasReady_ = true;
    }

    static int OnSamples(short* samples, int count, espeak_EVENT* events) {
        auto* self = events ? static_cast<EspeakEngine*>(events->user_data) : nullptr;
        if (!self) return 0;
        // A newer text cut this one off: espeak stops synthesising it.
        if (self->generation_.load() != self->synthesising_) return 1;
        if (samples && count > 0) {
            self->samples_ += count;
            std::lock_guard lock(self->mutex_);
            if (self->generation_.load() != self->synthesising_) return 1;
            self->ready_.push_back(Piece{std::vector<int16_t>(samples, samples + count), false});
            self->hasReady_ = true;
        }
        return 0;
    }

    // The synthesis thread: every espeak call happens here.
    void Run() {
        // Pieces of 200 ms: short enough to start speaking soon, long enough for few handovers.
        const int rate = lib_.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        {
            std::lock_guard lock(mutex_);
            sampleRate_ = rate > 0 ? rate : -1;
        }
        started_.notify_all();
        if (rate <= 0) return;
        lib_.setSynthCallback(&EspeakEngine::OnSamples);
        std::string voiceLanguage;
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !waiting_.empty(); });
                request = std::move(waiting_.front());
                waiting_.pop_front();
                synthesising_ = generation_.load();
            }
            if (request.language != voiceLanguage) {
                espeak_VOICE voice{};
                voice.languages = request.language.c_str();
                lib_.setVoiceByProperties(&voice);
                voiceLanguage = request.language;
            }
            lib_.synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                       nullptr, this);
            if (generation_.load() == synthesising_) ++spoken_;
        }
    }

    EspeakLibrary lib_;
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable wake_;
    int sampleRate_ = 0;  // -1 when espeak could not start
    std::deque<Request> waiting_;
    // Raised by every cut: the synthesis of an older text stops at its next piece.
    std::atomic<uint64_t> generation_{0};
    uint64_t synthesising_ = 0;  // the generation of the text being synthesised (its thread's)
    std::vector<Piece> ready_;
    std::atomic<bool> hasReady_{false};
    std::atomic<int> spoken_{0};
    std::atomic<long long> samples_{0};
};

// One run's use of the engine: its stream source on the run's sound device, and the pieces
// that wait for room in the stream.
class EspeakSynthesizer final : public SpeechSynthesizer {
public:
    explicit EspeakSynthesizer(EspeakEngine& engine) : engine_(engine) {
        engine_.Stop();
        engine_.ResetCounts();
    }

    ~EspeakSynthesizer() override {
        engine_.Stop();
        if (AudioDevice* device = AudioSystem::device();
            device && source_ && AudioSystem::deviceGeneration() == deviceGeneration_)
            device->DeleteSource(source_);
    }

    void Speak(const std::string& language, const std::string& text, bool queued) override {
        engine_.Speak(language, text, queued);
    }

    void Stop() override { engine_.Stop(); }

    void Update() override {
        const bool fresh = engine_.Take(taken_);
        if (!fresh && backlog_.empty()) return;
        AudioDevice* device = AudioSystem::device();
        if (!device) return;
        if (!source_ || deviceGeneration_ != AudioSystem::deviceGeneration()) {
            source_ = device->CreateSource();
            deviceGeneration_ = AudioSystem::deviceGeneration();
            device->StartStream(source_);
        }
        for (Piece& piece : taken_) {
            if (piece.cut) {
                backlog_.clear();
                device->StartStream(source_);
            } else {
                backlog_.push_back(std::move(piece.samples));
            }
        }
        taken_.clear();
        for (int room = device->StreamRoom(source_); room > 0 && !backlog_.empty(); --room) {
            device->QueueStream(source_, 1, engine_.sampleRate(), backlog_.front());
            backlog_.pop_front();
        }
    }

    int spokenCount() const override { return engine_.spokenCount(); }
    double spokenSeconds() const override {
        return static_cast<double>(engine_.samples()) / engine_.sampleRate();
    }

private:
    EspeakEngine& engine_;
    std::vector<Piece> taken_;
    std::deque<std::vector<int16_t> > backlog_;
    uint32_t source_ = 0;
    uint32_t deviceGeneration_ = 0;
};

}  // namespace

std::unique_ptr<SpeechSynthesizer> MakeNativeSpeechSynthesizer(std::string& error) {
    EspeakEngine* engine = EspeakEngine::Get(error);
    if (!engine) return nullptr;
    return std::make_unique<EspeakSynthesizer>(*engine);
}

void AnnounceInPage(const std::string&, const std::string&, bool) {}

}  // namespace engine

#endif
