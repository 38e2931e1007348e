/*
 * Keeps the list of enabled buttons, runs click handlers and fades the tint of a button's graphic.
 * Enabling a button adds it to the shared list and disabling takes it out. UpdateTint advances the
 * fade by the time it is given, so it has to be called repeatedly for a fade to progress.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"

YANDREL_REGISTER_COMPONENT(engine::Button, ::engine::MakeField<Self>("interactable", &Self::interactable_),
                           ::engine::MakeField<Self>("targetGraphic", &Self::targetGraphic_),
                           YFIELD(normalColor), YFIELD(highlightedColor), YFIELD(pressedColor),
                           YFIELD(disabledColor), YFIELD(fadeDuration))

namespace engine {

std::vector<Button*>& EnabledButtons() {
    static std::vector<Button*> buttons;
    return buttons;
}

void ClickEvent::AddListener(std::function<void()> handler) {
    // Copies the list instead of growing it, because a running Invoke may still be iterating over
    // the old one.
    auto next = handlers_ ? std::make_shared<std::vector<std::function<void()>>>(*handlers_)
                          : std::make_shared<std::vector<std::function<void()>>>();
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
}

void ClickEvent::RemoveAllListeners() {
    handlers_.reset();
}

void ClickEvent::Invoke(const Component* owner) const {
    const auto snapshot = handlers_;  // handlers may add or remove handlers
    if (!snapshot) return;
    for (const auto& handler : *snapshot) {
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Error((owner ? owner->Describe() : std::string("<button>")) + " click handler: " + e.what());
        } catch (...) {
            Log::Error((owner ? owner->Describe() : std::string("<button>")) +
                       " click handler: unknown error");
        }
    }
}

Graphic* Button::targetGraphic() const {
    // Without a live assigned graphic, the one on the button's own object is used; the result can
    // still be null.
    if (Graphic* g = targetGraphic_.get()) return g;
    return object().GetComponent<Graphic>();
}

void Button::OnEnable() {
    EnabledButtons().push_back(this);
    UpdateTint(interactable_ ? State::Normal : State::Disabled, 0.0f, true);
}

void Button::OnDisable() {
    auto& buttons = EnabledButtons();
    // The list holds raw pointers, so an entry left here would dangle once the button is
    // destroyed.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

void Button::UpdateTint(State state, float dt, bool instant) {
    const Color& target = state == State::Normal        ? normalColor
                          : state == State::Highlighted ? highlightedColor
                          : state == State::Pressed     ? pressedColor
                                                        : disabledColor;
    if (state != state_ || instant) {
        state_ = state;
        // A new state fades from the tint now shown, so interrupting a fade causes no jump.
        fadeFrom_ = tint_;
        fadeElapsed_ = 0.0f;
    } else {
        fadeElapsed_ += dt;
    }
    // With a fade of 0.1 and 0.02 seconds elapsed, t is 0.2, so red going from 1.0 to 0.75 stands
    // at 0.95. A zero or negative duration skips the division and goes straight to the target.
    const float t = instant || fadeDuration <= 0.0f ? 1.0f : std::min(1.0f, fadeElapsed_ / fadeDuration);
    tint_ = Color{fadeFrom_.r + (target.r - fadeFrom_.r) * t, fadeFrom_.g + (target.g - fadeFrom_.g) * t,
                  fadeFrom_.b + (target.b - fadeFrom_.b) * t, fadeFrom_.a + (target.a - fadeFrom_.a) * t};
    if (Graphic* g = targetGraphic()) g->SetTint(tint_);
}

}  // namespace engine
