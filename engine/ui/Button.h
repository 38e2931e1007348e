// A button: tints its target graphic for hover, press and disabled states (fading on
// unscaled time), and runs its click handlers, in the order they were added, when the
// pointer is released over the button it went down on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class Graphic;

// Click handlers. Changes made while the handlers run take effect from the next click.
class ClickEvent {
public:
    void AddListener(std::function<void()> handler);
    void RemoveAllListeners();
    size_t listenerCount() const { return handlers_ ? handlers_->size() : 0; }
    // Runs every handler; one that throws is logged against `owner` and the rest still run.
    void Invoke(const Component* owner) const;

private:
    std::shared_ptr<const std::vector<std::function<void()>>> handlers_;
};

class Button : public Component {
    YANDREL_REFLECT
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ClickEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    Graphic* targetGraphic() const;
    State state() const { return state_; }

    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.5f};
    float fadeDuration = 0.1f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    // Moves the tint towards the colour of `state` by `dt` seconds of fading.
    void UpdateTint(State state, float dt, bool instant);

    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
    State state_ = State::Normal;
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    Color fadeFrom_{1.0f, 1.0f, 1.0f, 1.0f};
    float fadeElapsed_ = 0.0f;
};

}  // namespace engine
