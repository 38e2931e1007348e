/*
 * Builds the journal screens' objects in code and turns a press over a list into row steps or a
 * tap. Each piece starts as an element with the interface layer and a rectangle; labels and
 * buttons add their components on top of it. A list calls the scroller's update once per frame,
 * which reads the pointer and keeps the state of the press between calls. Text lookups go through
 * the shared text table and cope with its absence.
 */
#include "game/persistence/JournalUi.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/loca/LocaManager.h"
#include "game/presentation/SoundManager.h"

namespace yandrel::journal_ui {

// The parent must already be in a world, since the new object is created through it.
engine::SceneObject* Element(engine::SceneObject& parent, const std::string& name, const Rect& rect) {
    engine::SceneObject* o = parent.world()->CreateObject(name, &parent);
    o->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = rect.anchorMin;
    r->anchorMax = rect.anchorMax;
    r->pivot = rect.pivot;
    r->anchoredPosition = rect.position;
    r->sizeDelta = rect.size;
    return o;
}

engine::RectTransform* RectOf(engine::SceneObject& object) { return object.GetComponent<engine::RectTransform>(); }

engine::Image* Plate(engine::SceneObject& object, const engine::Color& color, bool catchesTaps) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesTaps);
    return image;
}

engine::Text* Label(engine::SceneObject& parent, const std::string& name, const Rect& rect, const std::string& text,
                    float fontSize, const engine::Color& color, bool wrap, bool centred) {
    engine::SceneObject* o = Element(parent, name, rect);
    auto* t = o->AddComponent<engine::Text>();
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetWrap(wrap);
    t->SetAlignment(centred ? engine::TextAlignment::MiddleCenter : engine::TextAlignment::UpperLeft);
    // A label lets presses through to what lies behind it, such as the plate of a button.
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

engine::Button* TextButton(engine::SceneObject& parent, const std::string& name, const Rect& rect,
                           const std::string& text, const engine::Color& fill, const engine::Color& ink,
                           std::function<void()> onClick) {
    engine::SceneObject* o = Element(parent, name, rect);
    Plate(*o, fill, true);
    auto* button = o->AddComponent<engine::Button>();
    // Stretched over the whole button but 24 units narrower: on a button 200 wide the label gets
    // 176, 12 free on each side.
    Label(*o, "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-24.0f, 0.0f}}, text, 30.0f, ink,
          false, true);
    AppContext* context = parent.world()->FindFirst<AppContext>();
    // Without a context or sound manager the button still works, only silently.
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->AddSoundToAllButtons({button});
    button->onClick.AddListener(std::move(onClick));
    return button;
}

namespace {

// The pointer of this frame: the first finger, else the mouse's first button.
struct Pointer {
    bool down = false, held = false, up = false;
    glm::vec2 at{0.0f};
};

Pointer ReadPointer() {
    Pointer p;
    // A finger wins: the mouse is not read at all while there is a touch.
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        p.at = touch.position;
        p.down = touch.phase == engine::TouchPhase::Began;
        p.up = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        p.held = !p.up;
        return p;
    }
    p.at = engine::Input::MousePosition();
    p.down = engine::Input::GetMouseButtonDown(0);
    p.up = engine::Input::GetMouseButtonUp(0);
    p.held = engine::Input::GetMouseButton(0);
    return p;
}

}  // namespace

bool Inside(const engine::RectTransform& rect, glm::vec2 at) {
    return at.x >= rect.screenMin().x && at.x <= rect.screenMax().x && at.y >= rect.screenMin().y &&
           at.y <= rect.screenMax().y;
}

int DragScroller::Update(const engine::RectTransform& area, float rowUnits, bool& tapped, glm::vec2& tapAt) {
    tapped = false;
    if (!area.laidOut()) return 0;
    const Pointer pointer = ReadPointer();
    if (pointer.down) {
        // A press that begins outside the area is ignored until the next one, even if it moves
        // inside.
        _dragging = Inside(area, pointer.at);
        _scrolled = false;
        _pressedAt = pointer.at;
        _dragged = 0.0f;
        // A press and release within one frame goes on, so that a quick click can still count as a
        // tap.
        if (!pointer.up) return 0;
    }
    if (!_dragging) return 0;
    // The lower bound keeps a scale of zero from causing a division by zero.
    const float unit = std::max(area.screenScale().y, 1e-3f);
    // Screen y grows upwards: pushing the rows up brings later ones in.
    const float rows = (pointer.at.y - _pressedAt.y) / (rowUnits * unit);
    // Only whole rows not yet handed out are returned. With 100 pixels to a row, a drag of 250
    // gives 2, at 290 nothing more, at 310 one more; back at 200 it gives -1.
    const int step = static_cast<int>(rows - _dragged);
    _dragged += static_cast<float>(step);
    if (step != 0) _scrolled = true;
    if (!pointer.up && pointer.held) return step;
    _dragging = false;
    // The distance alone is not enough: a drag that scrolled and came back to its start must not
    // count as a tap.
    if (!_scrolled && std::abs(pointer.at.y - _pressedAt.y) <= engine::Input::TAP_SLOP) {
        tapped = true;
        tapAt = pointer.at;
    }
    return step;
}

std::string Text(const std::string& locaId) {
    return AppContext::LocaManager ? AppContext::LocaManager->Get(locaId) : std::string();
}

// False also when there is no text table.
bool HasText(const std::string& locaId) { return AppContext::LocaManager && AppContext::LocaManager->Has(locaId); }

}  // namespace yandrel::journal_ui
