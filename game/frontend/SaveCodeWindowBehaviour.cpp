#include "game/frontend/SaveCodeWindowBehaviour.h"

#include "engine/app/Application.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/files/PersistentWrites.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/KeyBindings.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LocaBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveCode.h"

YANDREL_REGISTER_COMPONENT(yandrel::SaveCodeWindowBehaviour, YFIELD(_codeText), YFIELD(_copyButton), YFIELD(_field),
                           YFIELD(_fieldText), YFIELD(_enterButton), YFIELD(_message), YFIELD(_storageNote),
                           YFIELD(_closeButton))
YANDREL_REGISTER_COMPONENT(yandrel::SaveCodeButtonBehaviour, YFIELD(_window))

namespace yandrel {
namespace {

// A code is URL-safe base64: anything else a paste brings (spaces, line breaks, quotes) is
// left out.
bool CodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string Folder() { return engine::PersistentDataFolder::Path(); }

// The code in groups of six, so that it wraps in its box and reads aloud in pieces; the spaces
// are left out again wherever a code is entered.
std::string Grouped(const std::string& code) {
    std::string out;
    for (size_t i = 0; i < code.size(); i += 6) {
        if (i) out += ' ';
        out += code.substr(i, 6);
    }
    return out;
}

// The end of a long text that fits in the one-line field.
constexpr size_t kFieldShownChars = 26;

}  // namespace

void SaveCodeWindowBehaviour::OnCreate() {
    std::string fault;
    _code = SaveCode::Make(Folder(), fault);
    if (_code.empty()) engine::Log::Error("SaveCodeWindowBehaviour.OnCreate(): no save code: " + fault);
    if (engine::Text* text = _codeText.get()) text->SetText(Grouped(_code));
    if (engine::Button* copy = _copyButton.get()) copy->SetInteractable(!_code.empty());
    if (_code.empty()) Say(NO_CODE_LOCA_ID);
    // Only a browser may clear a site's storage, and only one that refused to keep it says so.
    if (engine::SceneObject* note = _storageNote.get()) {
        note->SetActive(engine::Application::Kind() == engine::PlatformKind::WebPage &&
                        engine::PersistentWrites::KeepingRefused());
    }

    const engine::Handle<SaveCodeWindowBehaviour> self(this);
    std::vector<engine::Button*> buttons;
    const auto on = [&](engine::Handle<engine::Button>& handle, void (SaveCodeWindowBehaviour::*act)()) {
        engine::Button* button = handle.get();
        if (!button) return;
        button->onClick.AddListener([self, act] {
            if (SaveCodeWindowBehaviour* window = self.get()) (window->*act)();
        });
        buttons.push_back(button);
    };
    on(_copyButton, &SaveCodeWindowBehaviour::Copy);
    on(_field, &SaveCodeWindowBehaviour::OpenField);
    on(_enterButton, &SaveCodeWindowBehaviour::EnterCode);
    on(_closeButton, &SaveCodeWindowBehaviour::Close);
    FrontendHelpers::AddClickSound(world(), buttons, "SaveCodeWindowBehaviour.OnCreate()");
    ShowField();
}

void SaveCodeWindowBehaviour::Copy() {
    engine::Platform* platform = engine::Application::platform();
    const bool copied = platform && !_code.empty() && platform->SetClipboardText(_code);
    Say(copied ? COPIED_LOCA_ID : COPY_FAILED_LOCA_ID);
}

void SaveCodeWindowBehaviour::OpenField() {
    engine::Platform* platform = engine::Application::platform();
    if (!platform || _typing) return;
    engine::TextFieldPlace place;
    place.text = _entered;
    if (const engine::Button* field = _field.get()) {
        if (const auto* rect = field->object().GetComponent<engine::RectTransform>()) {
            const float height = static_cast<float>(engine::Application::ScreenSize().y);
            place.position = {rect->screenMin().x, height - rect->screenMax().y};
            place.size = rect->screenMax() - rect->screenMin();
        }
    }
    platform->BeginTextEntry(place);
    // The letters typed are the field's: no key does its job (walking, moving the focus,
    // pressing the focused button) meanwhile, as while the keys window waits for a key.
    KeyBindings::SetChoosingKey(true);
    _typing = true;
}

void SaveCodeWindowBehaviour::CloseField() {
    if (!_typing) return;
    _typing = false;
    KeyBindings::SetChoosingKey(false);
    if (engine::Platform* platform = engine::Application::platform()) platform->EndTextEntry();
}

void SaveCodeWindowBehaviour::OnUpdate() {
    engine::Platform* platform = engine::Application::platform();
    if (!_typing || !platform) return;
    const engine::TextEntryInput input = platform->TakeTextEntry();
    bool changed = false;
    if (input.whole) {
        _entered.clear();
        changed = true;
    }
    for (char c : input.text) {
        if (CodeCharacter(c) && _entered.size() < MAX_FIELD_CHARS) _entered.push_back(c);
        changed = true;
    }
    // A page's own field edits its text itself; natively the keys do.
    if (!input.whole && engine::Input::GetKeyDown(engine::Key::Backspace) && !_entered.empty()) {
        _entered.pop_back();
        changed = true;
    }
    if (changed) ShowField();
    if (input.submitted || engine::Input::GetKeyDown(engine::Key::Return)) {
        EnterCode();
    } else if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        CloseField();  // the back key closes the window only once the field is closed
    }
}

void SaveCodeWindowBehaviour::ShowField() {
    engine::Text* text = _fieldText.get();
    if (!text) return;
    text->SetText(_entered.size() > kFieldShownChars ? "..." + _entered.substr(_entered.size() - kFieldShownChars)
                                                     : _entered);
    // The placeholder beside it says what the field is for while it is empty.
    if (engine::SceneObject* placeholder = text->object().parent() ? text->object().parent()->FindChild("Placeholder")
                                                                   : nullptr) {
        placeholder->SetActive(_entered.empty());
    }
}

void SaveCodeWindowBehaviour::EnterCode() {
    CloseField();
    if (_entered.empty()) return;
    const SaveCode::Result result = SaveCode::Enter(_entered, Folder());
    if (result.ok() && result.profile) {
        // The run's live profile is saved whole later: it takes the code's saved game now.
        if (const GameManager* game = world().FindFirst<GameManager>()) {
            if (PlayerProfileModel* live = game->PlayerProfile()) {
                live->SavedLevelId = result.profile->SavedLevelId;
                live->AcceptedDecisionsId = result.profile->AcceptedDecisionsId;
                live->HasSavedInTutorial = result.profile->HasSavedInTutorial;
            }
        }
        std::string fault;
        _code = SaveCode::Make(Folder(), fault);
        if (engine::Text* text = _codeText.get()) text->SetText(Grouped(_code));
        _entered.clear();
        ShowField();
    }
    Say(result.textId);
}

void SaveCodeWindowBehaviour::Say(const std::string& locaId) {
    _messageId = locaId;
    if (LocaBehaviour* message = _message.get()) message->SetLocaId(locaId);
}

void SaveCodeWindowBehaviour::OnBackKey() { Close(); }

void SaveCodeWindowBehaviour::Close() { world().Destroy(&object()); }

void SaveCodeWindowBehaviour::OnDestroy() {
    CloseField();
    for (auto* handle : {&_copyButton, &_field, &_enterButton, &_closeButton}) {
        if (engine::Button* b = handle->get()) b->onClick.RemoveAllListeners();
    }
}

void SaveCodeButtonBehaviour::OnCreate() {
    auto* button = object().GetComponent<engine::Button>();
    if (!button) return;
    const engine::Handle<SaveCodeButtonBehaviour> self(this);
    FrontendHelpers::AddClickSound(world(), {button}, "SaveCodeButtonBehaviour.OnCreate()");
    button->onClick.AddListener([self] {
        SaveCodeButtonBehaviour* opener = self.get();
        if (!opener || opener->world().FindFirst<SaveCodeWindowBehaviour>()) return;
        engine::Instantiate(opener->world(), opener->_window, nullptr);
    });
}

void SaveCodeButtonBehaviour::OnDestroy() {
    if (auto* button = object().GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

}  // namespace yandrel
