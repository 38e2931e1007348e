#include "engine/audio/Speech.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace engine {
namespace {

// The page keeps the live region and picks a voice for the language (web/site/page.js); a
// page without them (the test page) lacks the function and nothing is said.
EM_JS(void, yandrel_web_announce, (const char* language, const char* text, int speak, int queued), {
    if (typeof Module.yandrelAnnounce === 'function')
        Module.yandrelAnnounce(UTF8ToString(language), UTF8ToString(text), !!speak, !!queued);
});

EM_JS(void, yandrel_web_speech_stop, (), {
    if (typeof Module.yandrelSpeechStop === 'function') Module.yandrelSpeechStop();
});

class WebSpeechSynthesizer final : public SpeechSynthesizer {
public:
    void Speak(const std::string& language, const std::string& text, bool queued) override {
        yandrel_web_announce(language.c_str(), text.c_str(), 1, queued ? 1 : 0);
        ++spoken_;
    }
    void Stop() override { yandrel_web_speech_stop(); }
    int spokenCount() const override { return spoken_; }
    double spokenSeconds() const override { return 0.0; }

private:
    int spoken_ = 0;
};

}  // namespace

std::unique_ptr<SpeechSynthesizer> MakeNativeSpeechSynthesizer(std::string&) {
    return std::make_unique<WebSpeechSynthesizer>();
}

void AnnounceInPage(const std::string& language, const std::string& text) {
    yandrel_web_announce(language.c_str(), text.c_str(), 0, 0);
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
    decltype(&espeak_Terminate) terminate = nullptr;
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

class EspeakSynthesizer final : public SpeechSynthesizer {
public:
    // Opens the library and starts the synthesis thread, which initialises espeak itself:
    // every espeak call happens on that thread. False with `error` when either fails.
    bool Start(std::string& error) {
        const char* name = std::getenv("YANDREL_SPEECH_LIBRARY");
        const std::string library = name && *name ? name : kLibraryName;
        // Kept for the rest of the run: espeak's state lives in it.
        handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error = std::string("the speech library cannot be loaded: ") + (why ? why : library.c_str());
            return false;
        }
        const bool found = Find(handle_, library.c_str(), "espeak_Initialize", lib_.initialize, error) &
                           Find(handle_, library.c_str(), "espeak_SetSynthCallback", lib_.setSynthCallback, error) &
                           Find(handle_, library.c_str(), "espeak_SetVoiceByProperties", lib_.setVoiceByProperties,
                                error) &
                           Find(handle_, library.c_str(), "espeak_Synth", lib_.synth, error) &
                           Find(handle_, library.c_str(), "espeak_Terminate", lib_.terminate, error);
        if (!found) return false;
        std::unique_lock lock(mutex_);
        thread_ = std::thread([this] { Run(); });
        started_.wait(lock, [this] { return sampleRate_ != 0; });
        if (sampleRate_ < 0) {
            error = "the speech library cannot start (its voices are missing?)";
            lock.unlock();
            thread_.join();
            return false;
        }
        return true;
    }

    ~EspeakSynthesizer() override {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                quit_ = true;
                ++generation_;
            }
            wake_.notify_all();
            thread_.join();
        }
        if (AudioDevice* device = AudioSystem::device(); device && source_ && AudioSystem::deviceGeneration() == deviceGeneration_)
            device->DeleteSource(source_);
    }

    void Speak(const std::string& language, const std::string& text, bool queued) override {
        {
            std::lock_guard lock(mutex_);
            if (!queued) {
                waiting_.clear();
                ++generation_;
                ready_.push_back(Piece{{}, true});
                hasReady_ = true;
            }
            waiting_.push_back(Request{language, text});
        }
        wake_.notify_all();
    }

    void Stop() override {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        ++generation_;
        ready_.push_back(Piece{{}, true});
        hasReady_ = true;
    }

    void Update() override {
        if (!hasReady_.load(std::memory_order_acquire) && backlog_.empty()) return;
        AudioDevice* device = AudioSystem::device();
        if (!device) return;
        if (!source_ || deviceGeneration_ != AudioSystem::deviceGeneration()) {
            source_ = device->CreateSource();
            deviceGeneration_ = AudioSystem::deviceGeneration();
            device->StartStream(source_);
        }
        if (hasReady_.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex_);
            for (Piece& piece : ready_) {
                if (piece.cut) {
                    backlog_.clear();
                    device->StartStream(source_);
                } else {
                    backlog_.push_back(std::move(piece.samples));
                }
            }
            ready_.clear();
            hasReady_ = false;
        }
        for (int room = device->StreamRoom(source_); room > 0 && !backlog_.empty(); --room) {
            device->QueueStream(source_, 1, sampleRate_, backlog_.front());
            backlog_.pop_front();
        }
    }

    int spokenCount() const override { return spoken_.load(); }
    double spokenSeconds() const override {
        return sampleRate_ > 0 ? static_cast<double>(samples_.load()) / sampleRate_ : 0.0;
    }

private:
    struct Request {
        std::string language;
        std::string text;
    };

    static int OnSamples(short* samples, int count, espeak_EVENT* events) {
        auto* self = events ? static_cast<EspeakSynthesizer*>(events->user_data) : nullptr;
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

    void Run() {
        // Pieces of 200 ms: short enough to start speaking soon, long enough for few handovers.
        const int rate = lib_.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        {
            std::lock_guard lock(mutex_);
            sampleRate_ = rate > 0 ? rate : -1;
        }
        started_.notify_all();
        if (rate <= 0) return;
        lib_.setSynthCallback(&EspeakSynthesizer::OnSamples);
        std::string voiceLanguage;
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
                if (quit_) break;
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
            lib_.synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                       this);
            if (generation_.load() == synthesising_) ++spoken_;
        }
        lib_.terminate();
    }

    void* handle_ = nullptr;
    EspeakLibrary lib_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable wake_;
    int sampleRate_ = 0;  // -1 when espeak could not start
    bool quit_ = false;
    std::deque<Request> waiting_;
    // Raised by every cut: the synthesis of an older text stops at its next piece.
    std::atomic<uint64_t> generation_{0};
    uint64_t synthesising_ = 0;  // the generation of the text being synthesised (its thread's)
    std::vector<Piece> ready_;
    std::atomic<bool> hasReady_{false};
    std::atomic<int> spoken_{0};
    std::atomic<long long> samples_{0};
    // The main thread's: pieces waiting for room in the stream, and the stream's source.
    std::deque<std::vector<int16_t>> backlog_;
    uint32_t source_ = 0;
    uint32_t deviceGeneration_ = 0;
};

}  // namespace

std::unique_ptr<SpeechSynthesizer> MakeNativeSpeechSynthesizer(std::string& error) {
    auto synthesizer = std::make_unique<EspeakSynthesizer>();
    if (!synthesizer->Start(error)) return nullptr;
    return synthesizer;
}

void AnnounceInPage(const std::string&, const std::string&) {}

}  // namespace engine

#endif
