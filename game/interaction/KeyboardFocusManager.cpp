#include "game/interaction/KeyboardFocusManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/content/Content.h"
#include "engine/content/Registration.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/KeyBindings.h"
#include "game/interaction/CharacterList.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/interaction/DecisionWindowBehaviour.h"
#include "game/interaction/DialogueInteractable.h"
#include "game/interaction/DialogueWindowBehaviour.h"
#include "game/interaction/Interactable.h"
#include "game/loca/LocaBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/player/KeyboardInputListener.h"
#include "game/player/PlayerBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::KeyboardFocusManager)

namespace yandrel {
namespace {

engine::Canvas* CanvasOf(const engine::Button& button) {
    return button.object().GetComponentInParent<engine::Canvas>();
}

// The window pixels an interactable covers: its solid colliders' boxes as the camera sees them.
bool ScreenRectOf(const Interactable& interactable, glm::vec2& min, glm::vec2& max) {
    static std::vector<engine::Collider*> colliders;  // reused
    colliders.clear();
    interactable.object().GetComponentsInChildren<engine::Collider>(colliders);
    min = glm::vec2(std::numeric_limits<float>::max());
    max = glm::vec2(std::numeric_limits<float>::lowest());
    bool any = false;
    for (const engine::Collider* collider : colliders) {
        if (!collider->IsActiveAndEnabled() || collider->isTrigger) continue;
        const engine::Aabb box = collider->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                              (corner & 4) ? box.max.z : box.min.z);
            const std::optional<glm::vec2> screen = engine::WorldToWindowPoint(p);
            if (!screen) continue;
            min = glm::min(min, *screen);
            max = glm::max(max, *screen);
            any = true;
        }
    }
    return any;
}

}  // namespace

engine::Button* KeyboardFocusManager::FocusedButton() const {
    return _button.get();
}

Interactable* KeyboardFocusManager::FocusedInteractable() const {
    return _interactable.get();
}

void KeyboardFocusManager::InteractablesByDistance(const engine::World& world, std::vector<Interactable*>& out) {
    out.clear();
    const PlayerBehaviour* player = world.FindFirst<PlayerBehaviour>();
    if (!player) return;
    static std::vector<Interactable*> all;  // reused
    all.clear();
    world.FindAll(all);
    for (Interactable* interactable : all) {
        if (interactable->IsActiveAndEnabled() && !interactable->object().IsPendingDestroy()) out.push_back(interactable);
    }
    const glm::vec3 at = player->transform().position();
    const auto distance = [at](const Interactable* i) {
        const glm::vec3 d = i->transform().position() - at;
        return d.x * d.x + d.z * d.z;
    };
    // Stable, so that two at one distance keep hierarchy order.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && distance(out[j]) < distance(out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
}

std::string KeyboardFocusManager::LabelOf(const engine::Button& button) {
    const LocaBehaviour* view = button.object().GetComponentInChildren<LocaBehaviour>();
    return view ? view->ShownLocaId() : std::string();
}

std::string KeyboardFocusManager::LabelOf(const Interactable& interactable) {
    if (const auto* dialogue = interactable.object().GetComponent<DialogueInteractable>()) {
        const engine::AssetRef<CharacterList> characters =
            engine::Resources::Load<CharacterList>(Constants::CHARACTERS_PATH);
        const CharacterList::Character* character = characters ? characters->Find(dialogue->CharacterId()) : nullptr;
        return character ? character->NameLocaId : std::string();
    }
    if (const auto* decision = interactable.object().GetComponent<DecisionNodeBehaviour>())
        return "loc_" + decision->Id() + "_allowed_part_1";
    return {};
}

// Every focus move is said, as a screen reader would: the label's text as it is shown.
void KeyboardFocusManager::Announce(const std::string& labelId) {
    if (labelId.empty() || !AppContext::LocaManager) return;
    Announcer::Focus(AppContext::LocaManager->Get(labelId));
}

bool KeyboardFocusManager::IsLevelFree() const {
    const PlayerBehaviour* player = world().FindFirst<PlayerBehaviour>();
    return player && player->IsActiveAndEnabled() && engine::Time::TimeScale() > 0.0f &&
           !Interactable::IsAnyInteractionWindowOpen(world());
}

engine::Button* KeyboardFocusManager::FirstFocus() const {
    static std::vector<DecisionWindowBehaviour*> windows;  // reused
    windows.clear();
    world().FindAll(windows);
    const auto shown = [this](engine::Button* b) {
        return b && std::find(_buttons.begin(), _buttons.end(), b) != _buttons.end();
    };
    // Declining is the safe answer: a key pressed in haste accepts nothing.
    for (const DecisionWindowBehaviour* window : windows) {
        if (shown(window->DeclineButton())) return window->DeclineButton();
    }
    // A talk is read page by page: Enter turns the page, rather than closing it at once.
    static std::vector<DialogueWindowBehaviour*> dialogues;  // reused
    dialogues.clear();
    world().FindAll(dialogues);
    for (const DialogueWindowBehaviour* window : dialogues) {
        if (shown(window->NextPageButton())) return window->NextPageButton();
    }
    return _buttons.empty() ? nullptr : _buttons.front();
}

void KeyboardFocusManager::FocusButton(engine::Button* button) {
    // A window's focus leaves the level's where it was, for when the window closes.
    if (IsLevelFree()) _interactable.reset();
    if (button == _button.get()) return;
    _button = button;
    if (button) {
        EventAggregator::OnKeyboardFocusMoved.Raise(LabelOf(*button));
        Announce(LabelOf(*button));
    }
}

void KeyboardFocusManager::MoveAmongButtons(int step) {
    if (_buttons.empty()) return;
    const auto at = std::find(_buttons.begin(), _buttons.end(), _button.get());
    if (at == _buttons.end()) {
        FocusButton(step > 0 ? _buttons.front() : _buttons.back());
        return;
    }
    const int n = static_cast<int>(_buttons.size());
    FocusButton(_buttons[((at - _buttons.begin()) + step + n) % n]);
}

void KeyboardFocusManager::MoveAmongInteractables(int step) {
    InteractablesByDistance(world(), _interactables);
    if (_interactables.empty()) return;
    const auto at = std::find(_interactables.begin(), _interactables.end(), _interactable.get());
    const int n = static_cast<int>(_interactables.size());
    // The first press of either key takes the nearest.
    Interactable* next = at == _interactables.end() ? _interactables.front()
                                                    : _interactables[((at - _interactables.begin()) + step + n) % n];
    _button.reset();
    if (next == _interactable.get()) return;
    _interactable = next;
    EventAggregator::OnKeyboardFocusMoved.Raise(LabelOf(*next));
    Announce(LabelOf(*next));
}

void KeyboardFocusManager::PlaceRing() {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool on = false;
    if (!_shown) {
    } else if (const engine::Button* button = _button.get()) {
        if (const auto* rt = button->object().GetComponent<engine::RectTransform>()) {
            min = rt->screenMin();
            max = rt->screenMax();
            on = true;
        }
    } else if (const Interactable* interactable = _interactable.get(); interactable && IsLevelFree()) {
        on = ScreenRectOf(*interactable, min, max);
    }
    if (on) {
        engine::UiSystem::SetFocusRing(min, max);
    } else {
        engine::UiSystem::ClearFocusRing();
    }
}

void KeyboardFocusManager::OnUpdate() {
    // The pointer took over: the ring goes until the next key of the focus.
    if (engine::Input::GetMouseButtonDown(0) ||
        (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began))
        _shown = false;
    engine::UiSystem::FocusableButtons(_buttons);
    engine::Button* first = _buttons.empty() ? nullptr : _buttons.front();
    engine::Canvas* front = first ? CanvasOf(*first) : nullptr;
    // Whether this front-most window was already in front in the frame before: only then can
    // a key of this frame have been meant for it. A window opened on the canvas of what it
    // covers shows as another first button.
    const bool settled = front && front == _seenFront.get() && first == _seenFirst.get();
    _seenFront = front;
    _seenFirst = first;

    const KeyBindings& keys = KeyBindings::Current();
    const bool levelFree = IsLevelFree();
    if (_button && std::find(_buttons.begin(), _buttons.end(), _button.get()) == _buttons.end()) _button.reset();
    if (_interactable && (!_interactable->IsActiveAndEnabled() || _interactable->object().IsPendingDestroy()))
        _interactable.reset();
    // Back in the level from a window: the focus is on its interactable again.
    if (levelFree && !_wasLevelFree && _shown && _interactable) {
        EventAggregator::OnKeyboardFocusMoved.Raise(LabelOf(*_interactable));
        Announce(LabelOf(*_interactable));
    }
    _wasLevelFree = levelFree;
    // A window (or a screen without a level) always has a focus; a level with nothing open
    // has one only where the keys put it, so the press key is not the pause button's.
    if (!_button && !levelFree) {
        if (engine::Button* focus = FirstFocus()) {
            if (_shown) {
                FocusButton(focus);
            } else {
                _button = focus;
            }
        }
    }

    if (keys.Down(KeyAction::NextFocus)) {
        _shown = true;
        MoveAmongButtons(keys.Held(KeyAction::Run) ? -1 : 1);
    }
    if (!levelFree) {
        const bool back = keys.Down(KeyAction::WalkUp) || keys.Down(KeyAction::WalkLeft);
        const bool forth = keys.Down(KeyAction::WalkDown) || keys.Down(KeyAction::WalkRight);
        if (back != forth) {
            _shown = true;
            MoveAmongButtons(back ? -1 : 1);
        }
    } else {
        const bool nearer = keys.Down(KeyAction::PreviousInteractable);
        const bool farther = keys.Down(KeyAction::NextInteractable);
        if (nearer != farther) {
            _shown = true;
            MoveAmongInteractables(nearer ? -1 : 1);
        }
    }
    if (keys.Down(KeyAction::Press) && !keys.Claimed(KeyAction::Press)) {
        if (engine::Button* button = _button.get()) {
            // Taken even when too early for this window: it was meant for none behind it.
            keys.Claim(KeyAction::Press);
            if (settled && button->interactable()) {
                _shown = true;
                button->onClick.Invoke(button);
            }
        } else if (Interactable* interactable = _interactable.get(); interactable && levelFree) {
            glm::vec2 min, max;
            KeyboardInputListener* tap = KeyboardInputListener::Current();
            if (tap && ScreenRectOf(*interactable, min, max)) {
                keys.Claim(KeyAction::Press);
                tap->TapAt((min + max) * 0.5f);
            }
        }
    }
    PlaceRing();
}

void KeyboardFocusManager::OnDisable() {
    engine::UiSystem::ClearFocusRing();
}

}  // namespace yandrel
