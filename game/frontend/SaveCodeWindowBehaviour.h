// The save code window, opened by one button of the settings screen (SaveCodeButtonBehaviour):
// it shows the code of what this copy of the game keeps (SaveCode), copies it to the
// clipboard, and takes a code the player types or pastes into its one-line field (natively
// the system's text input, in the browser a real input element over the field, so that a
// phone's keyboard and paste work). Entering a code says what became of it; a refused code
// changes nothing. In a browser that refused to keep the site's storage, one line says that
// the browser may delete the saved games after a while and that the code keeps them. The back
// key and Close close it.
#pragma once

#include <string>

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

class LocaBehaviour;

class SaveCodeWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    static constexpr const char* COPIED_LOCA_ID = "loc_savecode_copied";
    static constexpr const char* COPY_FAILED_LOCA_ID = "loc_savecode_copy_failed";
    static constexpr const char* FIELD_LOCA_ID = "loc_savecode_field";
    static constexpr const char* NO_CODE_LOCA_ID = "loc_savecode_unavailable";
    // The most characters the field takes: far above any code this game makes.
    static constexpr size_t MAX_FIELD_CHARS = 4096;

    bool TakesBackKey() const override { return true; }
    void OnBackKey() override;

    const std::string& Code() const { return _code; }
    const std::string& EnteredText() const { return _entered; }
    // The text id of the last message (copied, or what became of an entered code).
    const std::string& MessageId() const { return _messageId; }

protected:
    void OnCreate() override;
    // Takes what was typed into the field while it is open.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Copy();
    void OpenField();
    void CloseField();
    void EnterCode();
    void ShowField();
    void Say(const std::string& locaId);
    void Close();

    engine::Handle<engine::Text> _codeText;
    engine::Handle<engine::Button> _copyButton;
    engine::Handle<engine::Button> _field;
    engine::Handle<engine::Text> _fieldText;
    engine::Handle<engine::Button> _enterButton;
    engine::Handle<LocaBehaviour> _message;
    engine::Handle<engine::SceneObject> _storageNote;
    engine::Handle<engine::Button> _closeButton;

    std::string _code;
    std::string _entered;
    std::string _messageId;
    bool _typing = false;
};

// On the settings screen's save code button: opens the save code window.
class SaveCodeButtonBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::AssetRef<engine::Template> _window;
};

}  // namespace yandrel
