// Reading texts aloud. A SpeechSynthesizer says a text in a language; natively espeak-ng's
// library does it (opened on first use, so a machine without it runs as before), in the
// browser the page's Web Speech voices. What it synthesises plays through the game's own
// sound device, so it follows the device's generation and the listener's volume like any sound.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
    // Starts saying `text` in `language` (a two-letter code: "sk", "cs", "en"). A `queued` text
    // waits for what is being said; any other cuts it off and drops what waited.
    virtual void Speak(const std::string& language, const std::string& text, bool queued) = 0;
    // Stops at once and drops what waited.
    virtual void Stop() = 0;
    // Once a frame on the main thread: hands what was synthesised to the sound device. Does
    // nothing (and allocates nothing) while there is nothing new.
    virtual void Update() {}
    // Texts synthesised in full so far, and the seconds of speech they made.
    virtual int spokenCount() const = 0;
    virtual double spokenSeconds() const = 0;
};

// espeak-ng's synthesizer, its library opened now; null with `error` saying why when the
// library or its voices cannot be had. The library's name may be changed for tests that
// play a machine without it (YANDREL_SPEECH_LIBRARY).
std::unique_ptr<SpeechSynthesizer> MakeNativeSpeechSynthesizer(std::string& error);

// The browser's page: the words go to the page's live region for screen readers (always,
// whether or not spoken text is on), and SpeakInPage hands them to the Web Speech API when the
// browser has a voice for the language. Natively both do nothing.
// A queued text is added after what the region holds; any other takes its place.
void AnnounceInPage(const std::string& language, const std::string& text, bool queued);

}  // namespace engine
