// The offer of a bug report after a run that ended abnormally (the process was killed or
// crashed; engine::RunRecording kept its recording). The first front-end screen that stays on
// screen (the language screen on a first start, the consent screen or the main menu of a
// returning player) makes the window from its template, above its own interface, once per
// run and only while the report waits for an answer.
//
// The window explains what happened and offers Save report (the primary button: saving
// destroys nothing and is what the window is for) or Not now, which lets the recording go.
// The back key means Not now, as it closes every window of ours without acting. Once saved,
// it shows where the file is (the data folder's reports/), so the player can find and send it,
// and OK closes it. Its full-screen raycast blocker keeps taps from the screen beneath.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace yandrel {

class CrashReportWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // Above every screen beneath it (its canvas's sort order), it takes each press while open.
    bool TakesBackKey() const override { return !_closed; }
    void OnBackKey() override;
    // The saved report's path broken into lines at its "/" so that no line is much longer than
    // `lineLength` characters (a path has no spaces at which the text could wrap).
    static std::string BrokenPath(const std::string& path, size_t lineLength);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Save();
    void Close(bool dismiss);

    engine::Handle<engine::Button> _saveButton;
    engine::Handle<engine::Button> _notNowButton;
    engine::Handle<engine::Button> _okButton;
    engine::Handle<engine::SceneObject> _offerPanel;
    engine::Handle<engine::SceneObject> _savedPanel;
    engine::Handle<engine::SceneObject> _savedMessage;
    engine::Handle<engine::SceneObject> _failedMessage;
    engine::Handle<engine::Text> _pathText;
    bool _closed = false;
};

// On the root of each front-end screen that may be the first one shown: makes the report
// window when a report waits and the screen stays (it is not passing straight on to another).
class CrashReportOfferBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnStart() override;

private:
    engine::AssetRef<engine::Template> _window;
};

}  // namespace yandrel
