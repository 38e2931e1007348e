#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextStyle.h"

namespace engine {

std::vector<Button*>& EnabledButtons();  // Button.cpp

namespace {

struct Element {
    SceneObject* object;
    Graphic* graphic;
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 scale;
    float canvasScale;
    // What of the screen it may draw on and take taps in (a scroll view's rectangle).
    glm::vec2 clipMin;
    glm::vec2 clipMax;
};

// A scroll view, or a scrollable text (then view is null), as the last layout placed it.
struct ShownScroll {
    ScrollView* view;
    Text* text;
    int sortOrder;
};

// A canvas's slice of elements, from first up to but not including first + count.
struct CanvasGroup {
    int sortOrder;
    size_t first;
    size_t count;
};

struct UiState {
    std::vector<Element> elements;  // canvas by canvas in hierarchy order
    std::vector<CanvasGroup> groups;
    std::vector<size_t> order;  // indices of groups, sorted for drawing
    std::vector<UiRaycastHit> hits;
    std::vector<FitToText*> fits;  // the cards laid out, to fit to their texts afterwards
    std::vector<ShownScroll> scrolls;  // in hierarchy order
    Handle<Button> pressed;
    Handle<Button> hovered;
    bool ring = false;
    glm::vec2 ringMin{0.0f};
    glm::vec2 ringMax{0.0f};
    // A press that may become a drag of a scroll view or a scrollable text.
    Handle<ScrollView> dragView;
    Handle<Text> dragText;
    glm::vec2 dragStart{0.0f};
    glm::vec2 dragLast{0.0f};
    bool dragging = false;
    int sortOrder = 0;  // of the canvas being laid out
};

UiState& S() {
    static UiState state;
    return state;
}

struct Frame {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 scale;
    float canvasScale;
    glm::vec2 clipMin;
    glm::vec2 clipMax;
};

// A tree built from content but in no world (a tool measuring its boxes) has run no
// lifecycle step, and what code switches on later (a panel, a look) is still off: every
// element of it is laid out. Such a layout records no elements, so it leaves the world's rays
// and drawing alone.
bool Shown(const SceneObject& o, bool detached) {
    return detached || (o.activeInHierarchy() && !o.IsPendingDestroy());
}
bool Shown(const Component& c, bool detached) { return detached || c.IsActiveAndEnabled(); }

// Places a scroll view's column and, when it stacks, its rows, for the view's rectangle of
// `viewSize` layout units.
void ArrangeColumn(ScrollView& view, glm::vec2 viewSize, bool detached) {
    RectTransform* column = view.content.get();
    if (!column || column->object().parent() != &view.object()) return;
    float height = column->sizeDelta.y;
    if (view.stack) {
        const float scale = TextStyle::Current().scale;
        float y = view.padding;
        bool first = true;
        for (const auto& child : column->object().children()) {
            if (!Shown(*child, detached)) continue;
            auto* row = child->GetComponent<RectTransform>();
            if (!row) continue;
            float h = row->sizeDelta.y * scale;
            if (auto* fit = child->GetComponent<FitToText>(); fit && Shown(*fit, detached) && fit->fittedHeight() >= 0.0f)
                h = fit->fittedHeight();
            if (!first) y += view.spacing;
            first = false;
            row->anchorMin.y = 1.0f;
            row->anchorMax.y = 1.0f;
            row->pivot.y = 1.0f;
            row->anchoredPosition.y = -y;
            row->layoutHeight = h;
            y += h;
        }
        height = y + view.padding;
    }
    view.SetLayoutResult(height, viewSize.y);
    column->anchorMin = {0.0f, 1.0f};
    column->anchorMax = {1.0f, 1.0f};
    column->pivot = {0.5f, 1.0f};
    column->anchoredPosition = {0.0f, view.offset()};
    column->sizeDelta.x = 0.0f;
    column->layoutHeight = height;
}

void VisitElement(SceneObject& o, const Frame& parent, bool detached) {
    if (!Shown(o, detached)) return;
    Frame self = parent;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        const glm::vec2 parentSize =
            (parent.max - parent.min) / glm::max(glm::abs(parent.scale), glm::vec2(1e-6f));
        const glm::vec2 aMin = rt->anchorMin * parentSize;
        const glm::vec2 aMax = rt->anchorMax * parentSize;
        glm::vec2 size = aMax - aMin + rt->sizeDelta;
        if (rt->layoutHeight >= 0.0f) {
            size.y = rt->layoutHeight;
        } else if (o.GetComponent<Text>() && !o.GetComponent<FitToText>()) {
            // A text's own box grows with the player's text size (about its pivot), so that a
            // line that fitted still fits; rows and cards are given their heights above.
            size.y *= TextStyle::Current().scale;
        }
        if (auto* fit = o.GetComponent<FitToText>(); fit && Shown(*fit, detached)) {
            if (fit->fittedHeight() >= 0.0f) size.y = fit->fittedHeight();
            if (!detached) S().fits.push_back(fit);
        }
        const glm::vec2 pivotLocal = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        const glm::vec2 pivotScreen = parent.min + pivotLocal * parent.scale;
        const glm::vec3 local = o.transform().localScale();
        self.scale = parent.scale * glm::vec2(local.x, local.y);
        self.min = pivotScreen - rt->pivot * size * self.scale;
        self.max = self.min + size * self.scale;
        if (self.min.x > self.max.x) std::swap(self.min.x, self.max.x);
        if (self.min.y > self.max.y) std::swap(self.min.y, self.max.y);
        rt->SetLayoutResult(self.min, self.max, self.scale, size);
        // The pivot's screen pixel becomes the world position, except under a parent scaled
        // to nothing, where no local position could express it.
        const glm::vec3 world(pivotScreen, 0.0f);
        const SceneObject* parentObject = o.parent();
        const glm::vec3 parentScale = parentObject ? parentObject->transform().lossyScale() : glm::vec3(1.0f);
        const bool invertible = std::abs(parentScale.x * parentScale.y * parentScale.z) > 1e-12f;
        if (invertible && o.transform().position() != world) o.transform().SetPosition(world);
    }
    if (auto* g = o.GetComponent<Graphic>(); g && !detached && g->IsActiveAndEnabled()) {
        S().elements.push_back({&o, g, self.min, self.max, self.scale, self.canvasScale, parent.clipMin, parent.clipMax});
        if (auto* text = dynamic_cast<Text*>(g); text && text->scrollable())
            S().scrolls.push_back({nullptr, text, S().sortOrder});
    }
    if (auto* view = o.GetComponent<ScrollView>(); view && Shown(*view, detached)) {
        if (const auto* rt = o.GetComponent<RectTransform>()) ArrangeColumn(*view, rt->rectSize(), detached);
        self.clipMin = glm::max(parent.clipMin, self.min);
        self.clipMax = glm::min(parent.clipMax, self.max);
        if (!detached) S().scrolls.push_back({view, nullptr, S().sortOrder});
    }
    for (const auto& child : o.children()) VisitElement(*child, self, detached);
}

void VisitRoot(SceneObject& o, bool detached) {
    if (!Shown(o, detached)) return;
    Canvas* canvas = o.GetComponent<Canvas>();
    if (canvas && Shown(*canvas, detached)) {
        UiState& s = S();
        const float k = canvas->scaleFactor();
        const glm::vec2 screen(Application::ScreenSize());
        const Frame frame{{0.0f, 0.0f}, screen, {k, k}, k, {0.0f, 0.0f}, screen};
        CanvasGroup group{canvas->sortOrder, s.elements.size(), 0};
        s.sortOrder = canvas->sortOrder;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            rt->SetLayoutResult(frame.min, frame.max, frame.scale, frame.max / k);
        }
        if (detached) {
            for (const auto& child : o.children()) VisitElement(*child, frame, true);
            return;
        }
        if (auto* g = o.GetComponent<Graphic>(); g && g->IsActiveAndEnabled()) {
            s.elements.push_back({&o, g, frame.min, frame.max, frame.scale, k, frame.clipMin, frame.clipMax});
        }
        for (const auto& child : o.children()) VisitElement(*child, frame, false);
        group.count = s.elements.size() - group.first;
        s.groups.push_back(group);
        return;
    }
    for (const auto& child : o.children()) VisitRoot(*child, detached);
}

bool Contains(const Element& e, glm::vec2 p) {
    return p.x >= e.min.x && p.x <= e.max.x && p.y >= e.min.y && p.y <= e.max.y && e.max.x > e.min.x &&
           e.max.y > e.min.y && p.x >= e.clipMin.x && p.x <= e.clipMax.x && p.y >= e.clipMin.y &&
           p.y <= e.clipMax.y;
}

// Cuts a quad to the clip rectangle, its texture coordinates with it; false when nothing is left.
bool Clip(UiQuad& q, glm::vec2 clipMin, glm::vec2 clipMax) {
    const glm::vec2 lo = glm::max(q.min, clipMin);
    const glm::vec2 hi = glm::min(q.max, clipMax);
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    if (lo == q.min && hi == q.max) return true;
    const glm::vec2 size = q.max - q.min;
    const glm::vec2 uv0(q.uvRect.x, q.uvRect.y);
    const glm::vec2 uvSize(q.uvRect.z - q.uvRect.x, q.uvRect.w - q.uvRect.y);
    const glm::vec2 a = uv0 + (lo - q.min) / size * uvSize;
    const glm::vec2 b = uv0 + (hi - q.min) / size * uvSize;
    q.uvRect = {a.x, a.y, b.x, b.y};
    q.min = lo;
    q.max = hi;
    return true;
}

void Push(RenderFrame& frame, UiQuad q, const Element& e) {
    if (Clip(q, e.clipMin, e.clipMax)) frame.ui.push_back(q);
}

// With high contrast, whatever can be pressed gets a frame round it in black or white, the
// farther from its own colour.
void PushOutline(RenderFrame& frame, const Element& e, const Color& fill) {
    const float t = std::max(2.0f, std::round(3.0f * e.canvasScale));
    const float light = 0.2126f * fill.r + 0.7152f * fill.g + 0.0722f * fill.b;
    const float v = light > 0.5f ? 0.0f : 1.0f;
    UiQuad q;
    q.color = {v, v, v, 1.0f};
    const glm::vec2 a = e.min;
    const glm::vec2 b = e.max;
    const glm::vec2 sides[4][2] = {{{a.x, a.y}, {b.x, a.y + t}},
                                   {{a.x, b.y - t}, {b.x, b.y}},
                                   {{a.x, a.y}, {a.x + t, b.y}},
                                   {{b.x - t, a.y}, {b.x, b.y}}};
    for (const auto& side : sides) {
        q.min = side[0];
        q.max = side[1];
        Push(frame, q, e);
    }
}

// The scroll view or scrollable text whose rectangle holds the point, the front-most one.
const ShownScroll* ScrollAt(glm::vec2 p) {
    UiState& s = S();
    const ShownScroll* best = nullptr;
    for (const ShownScroll& shown : s.scrolls) {
        const Component* c = shown.view ? static_cast<const Component*>(shown.view) : shown.text;
        const auto* rt = c->object().GetComponent<RectTransform>();
        if (!rt) continue;
        const glm::vec2 lo = rt->screenMin();
        const glm::vec2 hi = rt->screenMax();
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
        if (shown.text && shown.text->scrollMax() <= 0.0f) continue;  // it fits: nothing to scroll
        if (!best || shown.sortOrder >= best->sortOrder) best = &shown;
    }
    return best;
}

float LayoutUnitsPerPixel(const ScrollView& view) {
    const auto* rt = view.object().GetComponent<RectTransform>();
    const float k = rt ? rt->screenScale().y : 1.0f;
    return k > 0.0f ? 1.0f / k : 1.0f;
}

Button* ButtonFor(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
    }
    return nullptr;
}

// Moves a scroll view by window pixels (positive: further down its column).
void ScrollPixels(const ShownScroll& shown, float pixels) {
    if (shown.view) {
        shown.view->ScrollBy(pixels * LayoutUnitsPerPixel(*shown.view));
    } else if (shown.text) {
        // A text is laid out at its canvas's scale and drawn at its element's.
        const auto* rt = shown.text->object().GetComponent<RectTransform>();
        const Canvas* canvas = shown.text->object().GetComponentInParent<Canvas>();
        const float local = rt && canvas && canvas->scaleFactor() > 0.0f ? rt->screenScale().y / canvas->scaleFactor() : 1.0f;
        shown.text->ScrollBy(local > 1e-4f ? pixels / local : pixels);
    }
}

}  // namespace

namespace {

// The height a card needs for its text, in its parent's layout units, from the last layout:
// what the card has around the text stays, the text's rectangle becomes as tall as its lines.
// Below 0 when it cannot tell yet.
float FittedHeight(const FitToText& fit) {
    const auto* card = fit.object().GetComponent<RectTransform>();
    const Text* text = fit.text.get();
    const auto* body = text ? text->object().GetComponent<RectTransform>() : nullptr;
    if (!card || !body || !card->laidOut() || !body->laidOut()) return -1.0f;
    const float k = body->screenScale().y;  // pixels per layout unit; texts are laid out at it
    const float kCard = card->screenScale().y;
    if (k <= 0.0f || kCard <= 0.0f) return -1.0f;
    float need = 0.0f;
    if (!text->text().empty()) {
        const int pixelSize = std::max(1, static_cast<int>(std::lround(text->shownFontSize() * k)));
        const float width = std::round(body->rectSize().x * k);
        if (!text->Layout({width, 1.0e6f}, pixelSize)) return -1.0f;
        float top = std::numeric_limits<float>::max();
        float bottom = std::numeric_limits<float>::lowest();
        for (const auto& laid : text->glyphs()) {
            top = std::min(top, laid.quad.y0);
            bottom = std::max(bottom, laid.quad.y1);
        }
        // A few pixels to spare, so that the fit test's slack is never what decides.
        if (bottom > top) need = (bottom - top + 4.0f) / k;
    }
    // A text that stands in a scroll view inside the card: the view is what the card keeps
    // the room for, and the text scrolls in it once the card can grow no more.
    const RectTransform* box = body;
    if (&text->object() != &fit.object()) {
        const RectTransform* view = nullptr;
        const SceneObject* o = text->object().parent();
        for (; o && o != &fit.object(); o = o->parent()) {
            if (!view && o->GetComponent<ScrollView>()) view = o->GetComponent<RectTransform>();
        }
        // Only a scroll view between the text and its card counts (not one the card stands in).
        if (o == &fit.object() && view && view->laidOut()) box = view;
    }
    // A text's own box has grown with the text size (a label that fills its card, then taller
    // than the card): what the card keeps around it is measured at the authored size.
    float boxHeight = box->rectSize().y;
    if (box == body && body->layoutHeight < 0.0f && !text->object().GetComponent<FitToText>())
        boxHeight /= TextStyle::Current().scale;
    const float around = card->rectSize().y - boxHeight;
    const float most = fit.maxScreenShare * static_cast<float>(Application::ScreenSize().y) / kCard;
    return std::max(fit.minHeight, std::min(around + need, most));
}

}  // namespace

void UiSystem::Layout(const World& world) {
    UiState& s = S();
    // Twice when a card's height changes: the second pass lays out its content at the new height.
    for (int pass = 0; pass < 2; ++pass) {
        s.elements.clear();
        s.groups.clear();
        s.order.clear();
        s.fits.clear();
        s.scrolls.clear();
        for (const auto& scene : world.scenes()) {
            for (const auto& root : scene->roots()) VisitRoot(*root, false);
        }
        bool changed = false;
        for (FitToText* fit : s.fits) {
            const float h = FittedHeight(*fit);
            if (h < 0.0f || std::abs(h - fit->fittedHeight()) < 0.5f) continue;
            fit->SetFittedHeight(h);
            changed = true;
        }
        if (!changed) break;
    }
    for (size_t i = 0; i < s.groups.size(); ++i) s.order.push_back(i);
    // Insertion sort keeps hierarchy order among equal sort orders without a buffer.
    for (size_t i = 1; i < s.order.size(); ++i) {
        for (size_t j = i; j > 0 && s.groups[s.order[j]].sortOrder < s.groups[s.order[j - 1]].sortOrder;
             --j) {
            std::swap(s.order[j], s.order[j - 1]);
        }
    }
}

void UiSystem::LayoutDetached(SceneObject& root) {
    VisitRoot(root, true);
}

void UiSystem::RaycastAll(glm::vec2 screen, std::vector<UiRaycastHit>& out) {
    out.clear();
    UiState& s = S();
    // Both loops test before decrementing, because the indices are unsigned and could not go below
    // zero. Colour plays no part, so a fully transparent raycast target still blocks.
    for (size_t k = s.order.size(); k-- > 0;) {
        const CanvasGroup& g = s.groups[s.order[k]];
        for (size_t i = g.first + g.count; i-- > g.first;) {
            const Element& e = s.elements[i];
            if (!e.graphic->raycastTarget() || !Contains(e, screen)) continue;
            out.push_back({e.object, e.graphic, g.sortOrder});
        }
    }
}

bool UiSystem::IsOverLayer(glm::vec2 screen, int layer) {
    UiState& s = S();
    RaycastAll(screen, s.hits);
    // Looks at all hits, so an element on the layer counts even when another covers it.
    for (const UiRaycastHit& h : s.hits) {
        if (h.object->layer() == layer) return true;
    }
    return false;
}

Button* UiSystem::ButtonAt(glm::vec2 screen) {
    UiState& s = S();
    RaycastAll(screen, s.hits);
    // Only the topmost hit decides: a raycast target with no button above it in the hierarchy
    // shields the buttons behind it.
    return s.hits.empty() ? nullptr : ButtonFor(s.hits.front().object);
}

void UiSystem::ProcessEvents(const World& world) {
    Layout(world);
    UiState& s = S();
    glm::vec2 position;
    bool down = false;
    bool up = false;
    bool hoverable = true;
    if (Input::TouchCount() > 0) {
        const Touch& t = Input::GetTouch(0);
        position = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        hoverable = !up;
    } else {
        position = Input::MousePosition();
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
    }
    Button* under = ButtonAt(position);
    if (down) {
        s.pressed = under;
        const ShownScroll* at = ScrollAt(position);
        s.dragView = at ? at->view : nullptr;
        s.dragText = at ? at->text : nullptr;
        s.dragStart = s.dragLast = position;
        s.dragging = false;
    }
    // A press that moves far enough on a scroll view scrolls it, and presses nothing.
    if (const ShownScroll dragged{s.dragView.get(), s.dragText.get(), 0}; (dragged.view || dragged.text) && !down) {
        if (!s.dragging && std::abs(position.y - s.dragStart.y) > ScrollView::DRAG_SLOP) {
            s.dragging = true;
            s.pressed.reset();
        }
        if (s.dragging) ScrollPixels(dragged, position.y - s.dragLast.y);
        s.dragLast = position;
    }
    if (up) {
        s.dragView.reset();
        s.dragText.reset();
    }
    if (const float wheel = Input::WheelDelta(); wheel != 0.0f) {
        if (const ShownScroll* at = ScrollAt(position)) {
            if (at->view) {
                at->view->ScrollBy(-wheel * ScrollView::WHEEL_STEP);
            } else {
                ScrollPixels(*at, -wheel * ScrollView::WHEEL_STEP * at->text->object().GetComponentInParent<Canvas>()->scaleFactor());
            }
        }
    }
    // The keys move the front-most scroll view or scrollable text that has something to scroll.
    const ShownScroll* front = nullptr;
    for (const ShownScroll& shown : s.scrolls) {
        const bool room = shown.view ? shown.view->maxOffset() > 0.0f : shown.text->scrollMax() > 0.0f;
        if (room && (!front || shown.sortOrder >= front->sortOrder)) front = &shown;
    }
    if (front) {
        const float step = Input::GetKeyDown(Key::Down) ? ScrollView::KEY_STEP : Input::GetKeyDown(Key::Up) ? -ScrollView::KEY_STEP : 0.0f;
        if (step != 0.0f && front->view) front->view->ScrollBy(step);
        if (step != 0.0f && front->text) {
            const Canvas* canvas = front->text->object().GetComponentInParent<Canvas>();
            front->text->ScrollBy(step * (canvas ? canvas->scaleFactor() : 1.0f));
        }
    }
    Button* clicked = nullptr;
    if (up) {
        Button* pressed = s.pressed.get();
        if (pressed && pressed == under && pressed->interactable() && pressed->IsActiveAndEnabled())
            clicked = pressed;
        s.pressed.reset();
    }
    // Touch screens have no hover: a finger highlights only what it holds down.
    s.hovered = hoverable && (Input::TouchCount() == 0 || s.pressed) ? under : nullptr;

    const float dt = Time::UnscaledDeltaTime();
    for (Button* b : EnabledButtons()) {
        Button::State state = Button::State::Normal;
        if (!b->interactable()) {
            state = Button::State::Disabled;
        } else if (s.pressed.get() == b && under == b) {
            state = Button::State::Pressed;
        } else if (s.hovered.get() == b) {
            state = Button::State::Highlighted;
        }
        b->UpdateTint(state, dt, false);
    }
    if (clicked) clicked->onClick.Invoke(clicked);
}

void UiSystem::FocusableButtons(std::vector<Button*>& out) {
    out.clear();
    UiState& s = S();
    int frontRank = -1;
    for (Button* b : EnabledButtons()) {
        if (!b->interactable() || !b->IsActiveAndEnabled() || b->object().IsPendingDestroy()) continue;
        const auto* rt = b->object().GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) continue;
        const glm::vec2 size = rt->screenMax() - rt->screenMin();
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        // The topmost element at the centre decides, as it would for a tap there.
        const glm::vec2 centre = rt->screenCenter();
        int rank = -1;
        SceneObject* top = nullptr;
        for (size_t k = s.order.size(); k-- > 0 && !top;) {
            const CanvasGroup& g = s.groups[s.order[k]];
            for (size_t i = g.first + g.count; i-- > g.first;) {
                const Element& e = s.elements[i];
                if (!e.graphic->raycastTarget() || !Contains(e, centre)) continue;
                top = e.object;
                rank = static_cast<int>(k);
                break;
            }
        }
        if (!top || ButtonFor(top) != b || rank < frontRank) continue;
        if (rank > frontRank) {
            out.clear();
            frontRank = rank;
        }
        out.push_back(b);
    }
    // Rows first: two buttons whose vertical extents overlap by half the smaller height are
    // one row. An insertion sort: stable, and it needs no buffer (a frame allocates nothing).
    const auto before = [](const Button* a, const Button* b) {
        const auto* ra = a->object().GetComponent<RectTransform>();
        const auto* rb = b->object().GetComponent<RectTransform>();
        const float overlap = std::min(ra->screenMax().y, rb->screenMax().y) -
                              std::max(ra->screenMin().y, rb->screenMin().y);
        const float smaller = std::min(ra->screenMax().y - ra->screenMin().y, rb->screenMax().y - rb->screenMin().y);
        if (overlap < smaller * 0.5f) return ra->screenCenter().y > rb->screenCenter().y;
        return ra->screenCenter().x < rb->screenCenter().x;
    };
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
}

void UiSystem::SetFocusRing(glm::vec2 min, glm::vec2 max) {
    UiState& s = S();
    s.ring = true;
    s.ringMin = min;
    s.ringMax = max;
}

void UiSystem::ClearFocusRing() {
    S().ring = false;
}

namespace {

// A light band inside a dark one, so the ring shows on light and dark backgrounds alike.
void AppendFocusRing(glm::vec2 min, glm::vec2 max, RenderFrame& frame) {
    const float k = std::max(1.0f, std::round(static_cast<float>(std::min(frame.screen.x, frame.screen.y)) / 360.0f));
    const struct {
        float inset;
        float width;
        Color color;
    } bands[] = {{-4.0f * k, 2.0f * k, Color{0.05f, 0.05f, 0.1f, 1.0f}},
                 {-2.0f * k, 3.0f * k, Color{1.0f, 0.82f, 0.15f, 1.0f}}};
    for (const auto& band : bands) {
        const glm::vec2 lo = min + glm::vec2(band.inset);
        const glm::vec2 hi = max - glm::vec2(band.inset);
        const float w = band.width;
        const glm::vec2 sides[4][2] = {{{lo.x, hi.y - w}, {hi.x, hi.y}},
                                       {{lo.x, lo.y}, {hi.x, lo.y + w}},
                                       {{lo.x, lo.y + w}, {lo.x + w, hi.y - w}},
                                       {{hi.x - w, lo.y + w}, {hi.x, hi.y - w}}};
        for (const auto& side : sides) {
            UiQuad q;
            q.min = side[0];
            q.max = side[1];
            q.color = band.color;
            frame.ui.push_back(q);
        }
    }
}

}  // namespace

void UiSystem::BuildDrawList(const World& world, RenderFrame& frame) {
    Layout(world);
    UiState& s = S();
    for (size_t k : s.order) {
        const CanvasGroup& g = s.groups[k];
        for (size_t i = g.first; i < g.first + g.count; ++i) {
            const Element& e = s.elements[i];
            const auto* shownText = dynamic_cast<const Text*>(e.graphic);
            const Color color = shownText ? shownText->shownColor() : e.graphic->drawColor();
            if (color.a <= 0.0f) continue;
            if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
                UiQuad q;
                q.min = e.min;
                q.max = e.max;
                q.color = color;
                if (const auto& sprite = image->sprite(); sprite && sprite->texture) {
                    q.texture = sprite->texture.get();
                    q.uvRect = sprite->uvRect;
                    if (image->preserveAspect() && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
                        const glm::vec2 size = e.max - e.min;
                        const float k2 = std::min(size.x / sprite->pixelSize.x, size.y / sprite->pixelSize.y);
                        const glm::vec2 fitted = sprite->pixelSize * k2;
                        q.min = e.min + (size - fitted) * 0.5f;
                        q.max = q.min + fitted;
                    }
                }
                Push(frame, q, e);
                if (TextStyle::Current().highContrast) {
                    if (const Button* b = e.object->GetComponent<Button>(); b && b->interactable())
                        PushOutline(frame, e, color);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
                if (text->text().empty()) continue;
                // Text is laid out at the canvas's size and scaled with its element as a
                // picture, so a scale animation neither re-lays it out nor bakes new atlases.
                const glm::vec2 local = glm::abs(e.scale) / e.canvasScale;
                if (local.x < 1e-4f || local.y < 1e-4f) continue;
                const int pixelSize =
                    std::max(1, static_cast<int>(std::lround(text->shownFontSize() * e.canvasScale)));
                const glm::vec2 size = (e.max - e.min) / local;
                const GlyphAtlas* atlas = text->Layout(glm::round(size), pixelSize);
                if (!atlas) continue;
                const bool exact = local == glm::vec2(1.0f);
                glm::vec2 origin = exact ? glm::round(glm::vec2(e.min.x, e.max.y)) : glm::vec2(e.min.x, e.max.y);
                // A scrollable text is cut to its own rectangle and moved up by its offset.
                Element cut = e;
                if (text->scrollable()) {
                    float bottom = 0.0f;
                    for (const auto& laid : text->glyphs()) bottom = std::max(bottom, laid.quad.y1);
                    const_cast<Text*>(text)->SetScrollMax(bottom - size.y + 2.0f);
                    origin.y += std::round(text->scrollOffset()) * local.y;
                    cut.clipMin = glm::max(e.clipMin, e.min);
                    cut.clipMax = glm::min(e.clipMax, e.max);
                }
                if (text->hasShownPlate() && !text->glyphs().empty()) {
                    glm::vec2 lo(std::numeric_limits<float>::max());
                    glm::vec2 hi(std::numeric_limits<float>::lowest());
                    for (const auto& laid : text->glyphs()) {
                        lo = glm::min(lo, glm::vec2(laid.quad.x0, laid.quad.y0));
                        hi = glm::max(hi, glm::vec2(laid.quad.x1, laid.quad.y1));
                    }
                    const float pad = text->shownPlatePadding() * e.canvasScale;
                    UiQuad plate;
                    plate.min = {origin.x + (lo.x - pad) * local.x, origin.y - (hi.y + pad) * local.y};
                    plate.max = {origin.x + (hi.x + pad) * local.x, origin.y - (lo.y - pad) * local.y};
                    plate.color = text->shownPlateColor();
                    Push(frame, plate, cut);
                }
                for (const auto& laid : text->glyphs()) {
                    const GlyphQuad& gq = laid.quad;
                    UiQuad q;
                    q.min = {origin.x + gq.x0 * local.x, origin.y - gq.y1 * local.y};
                    q.max = {origin.x + gq.x1 * local.x, origin.y - gq.y0 * local.y};
                    q.uvRect = {gq.u0, gq.v1, gq.u1, gq.v0};
                    q.color = color;
                    q.texture = &atlas->texture();
                    q.glyph = true;
                    Push(frame, q, cut);
                }
            }
        }
    }
    if (s.ring) AppendFocusRing(s.ringMin, s.ringMax, frame);
}

void UiSystem::Reset() {
    UiState& s = S();
    s.ring = false;
    s.elements.clear();
    s.groups.clear();
    s.order.clear();
    s.scrolls.clear();
    s.pressed.reset();
    s.hovered.reset();
    s.dragView.reset();
    s.dragText.reset();
    s.dragging = false;
}

}  // namespace engine
