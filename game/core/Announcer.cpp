#include "game/core/Announcer.h"

#include <cstdio>

#include "engine/audio/Speech.h"
#include "engine/base/Log.h"
#include "game/core/Event.h"

namespace yandrel {
namespace {

struct State {
    std::string language = "sk";
    bool enabled = false;
    bool triedToStart = false;
    std::string unavailable;
    std::unique_ptr<engine::SpeechSynthesizer> synthesizer;
    int handed = 0;
    SpokenText::Factory factory = nullptr;
};

State& S() {
    static State state;
    return state;
}

// Makes the synthesizer the first time it is wanted; one log line when it cannot be had.
bool OpenSynthesizer() {
    State& s = S();
    if (!s.synthesizer && !s.triedToStart) {
        s.triedToStart = true;
        std::string error;
        s.synthesizer = s.factory ? s.factory(error) : engine::MakeNativeSpeechSynthesizer(error);
        if (!s.synthesizer) {
            s.unavailable = error.empty() ? "no speech synthesizer" : error;
            engine::Log::Warning("Spoken text is unavailable: " + s.unavailable);
        }
    }
    return s.synthesizer != nullptr;
}

void Emit(const std::string& language, const std::string& text, bool queued, bool aloud) {
    if (text.empty()) return;
    if (EventTrace::Enabled()) EventTrace::Emit("[speak] " + language + " " + text);
    State& s = S();
    if ((s.enabled || (aloud && OpenSynthesizer())) && s.synthesizer) {
        s.synthesizer->Speak(language, text, queued);
        ++s.handed;
        if (engine::Log::ConsoleLevel() >= engine::LogLevel::Debug)
            engine::Log::Debug("Spoken text: handed to the synthesizer (" + language + "): " + text);
    } else {
        // The page's live region speaks for a screen reader whether or not the game's own
        // voice is on; natively this does nothing.
        engine::AnnounceInPage(language, text, queued);
    }
}

}  // namespace

void Announcer::SetLanguage(const std::string& code) {
    S().language = code;
}
const std::string& Announcer::Language() {
    return S().language;
}

void Announcer::Say(const std::string& text) {
    Emit(S().language, text, false, false);
}

void Announcer::SayQueued(const std::string& language, const std::string& text) {
    Emit(language, text, true, false);
}

void Announcer::SayAloudQueued(const std::string& language, const std::string& text) {
    Emit(language, text, true, true);
}

// After what is being said, so that moving on (a page turned, a window opened) does not cut
// off the text it brought.
void Announcer::Focus(const std::string& label) {
    Emit(S().language, label, true, false);
}

void Announcer::Update() {
    State& s = S();
    if (s.synthesizer) s.synthesizer->Update();
}

void Announcer::Reset() {
    State& s = S();
    if (s.synthesizer && s.handed > 0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Spoken text: %d texts handed to the synthesizer, %d said in full (%.1f s)", s.handed,
                      s.synthesizer->spokenCount(), s.synthesizer->spokenSeconds());
        engine::Log::Info(line);
    }
    s.handed = 0;
    s.synthesizer.reset();
    s.enabled = false;
    s.triedToStart = false;
    s.unavailable.clear();
    s.language = "sk";
}

bool SpokenText::Enabled() {
    return S().enabled;
}

bool SpokenText::SetEnabled(bool on) {
    State& s = S();
    if (!on) {
        // What is being said finishes (the notice that spoken text is off); nothing new starts.
        s.enabled = false;
        return true;
    }
    s.enabled = OpenSynthesizer();
    return s.enabled;
}

const std::string& SpokenText::UnavailableReason() {
    return S().unavailable;
}

void SpokenText::SetFactoryForTests(Factory factory) {
    S().factory = factory;
}

engine::SpeechSynthesizer* SpokenText::Synthesizer() {
    return S().synthesizer.get();
}

}  // namespace yandrel
