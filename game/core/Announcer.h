// The one voice of the game: every text as it appears (the level's information text, each
// dialogue page with its speaker, the decision window in its look, each comics caption and
// question, each screen's name, each move of the keyboard focus) is handed to Announcer::Say.
// It goes to the event trace as "[speak] <language> <text>" (--trace-events), to the page's
// live region in the browser, and, while spoken text is on, to the speech synthesizer.
#pragma once

#include <memory>
#include <string>

namespace engine {
class SpeechSynthesizer;
}

namespace yandrel {

class Announcer {
public:
    // The two-letter code of the language the texts are shown in ("sk", "cs", "en"); the text
    // tables set it whenever they load.
    static void SetLanguage(const std::string& code);
    static const std::string& Language();

    // Says a text that has just appeared, cutting off what was being said.
    static void Say(const std::string& text);
    // Says a text in `language`'s voice after what is being said (lines that follow one
    // another, such as the first start's hint in each language).
    static void SayQueued(const std::string& language, const std::string& text);
    // SayQueued aloud even while spoken text is off (the synthesizer is opened for it): the
    // first start's hint, which tells a player who cannot see the screen which key turns it on.
    static void SayAloudQueued(const std::string& language, const std::string& text);
    // The keyboard focus moved onto the element labelled `label`.
    static void Focus(const std::string& label);

    // Once a frame: hands finished speech to the sound device.
    static void Update();
    // The end of a run: the synthesizer stops and goes.
    static void Reset();
};

// Whether texts are read aloud. The synthesizer is made on the first switch on; a machine
// that cannot have one keeps spoken text off and says so once in the log.
class SpokenText {
public:
    static bool Enabled();
    // Turns it on or off; false when it was asked on but cannot be (see UnavailableReason).
    static bool SetEnabled(bool on);
    // Empty until the synthesizer failed to start; then why, for the one log line.
    static const std::string& UnavailableReason();

    // Tests put a synthesizer of their own in place of the real one (null: the real one again).
    using Factory = std::unique_ptr<engine::SpeechSynthesizer> (*)(std::string& error);
    static void SetFactoryForTests(Factory factory);
    // The synthesizer in use, if spoken text was on at some point of the run.
    static engine::SpeechSynthesizer* Synthesizer();
};

}  // namespace yandrel
