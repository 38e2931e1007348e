// Spoken text's part of the front end, alive for the whole run on the app's object: F2 turns
// spoken text on and off on every screen and says which in the current language (or shows,
// for a while, that this machine cannot speak); each screen's name is said as it opens; and
// the synthesizer gets its frame. At the start it turns spoken text on when the desktop
// reports a running screen reader.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace yandrel {

class SpokenTextBehaviour : public engine::Component {
public:
    static constexpr const char* NOTICE_TEMPLATE = "templates/SpokenTextNotice";
    static constexpr float NOTICE_SECONDS = 4.0f;
    // What F2 says.
    static constexpr const char* ON_ID = "loc_spoken_text_on";
    static constexpr const char* OFF_ID = "loc_spoken_text_off";
    static constexpr const char* UNAVAILABLE_ID = "loc_spoken_text_unavailable";

    // The text id said when a screen opens; null for the screens whose first text speaks for
    // them (the language screen's hint, a level's information text).
    static const char* ScreenNameId(const std::string& sceneName);
    // The text id that names a button showing no text (a cross, an icon), by its object's
    // name; null for the others.
    static const char* ButtonNameId(const std::string& objectName);
    // Switches spoken text as F2 does, and says so.
    void Toggle();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowUnavailableNotice();

    // The scene whose name was said last: by address and name, since a new scene may take
    // the place in memory of the one it replaced.
    const engine::Scene* _announcedScene = nullptr;
    std::string _announcedSceneName;
    engine::Handle<engine::SceneObject> _notice;
    float _noticeLeft = 0.0f;
};

// The language screen's hint at the first start: one line in every language saying which key
// turns spoken text on, each said in its own language's voice.
class SpokenTextHintBehaviour : public engine::Component {
public:
    // The sentences are said this long after the screen opens: the speech library is not
    // opened on the way to the first screen, which must show as soon as it can.
    static constexpr float SAY_AFTER_SECONDS = 1.0f;
    // The line's short form, and the sentence said.
    static constexpr const char* HINT_ID = "loc_spoken_text_hint";
    static constexpr const char* SPOKEN_HINT_ID = "loc_spoken_text_hint_spoken";

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::vector<std::pair<std::string, std::string>> _toSay;  // (voice, sentence)
    float _waited = 0.0f;
};

}  // namespace yandrel
