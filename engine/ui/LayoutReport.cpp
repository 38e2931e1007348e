#include "engine/ui/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/app/Application.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Laid-out glyphs may stray this far (anti-aliasing rounding) before a text counts as not fitting.
constexpr float kGlyphSlack = 1.0f;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// One drawn element, as the interface's own layout placed it.
struct Entry {
    SceneObject* object;
    Graphic* graphic;
    Rect rect;
    glm::vec2 scale;
    float canvasScale;
    const ScrollView* scroll;  // the scroll view it stands in, if any
};

struct Group {
    int sortOrder;
    std::vector<Entry> entries;
};

struct Walk {
    std::vector<Group> groups;
    std::vector<Button*> buttons;  // enabled ones, in hierarchy order
    std::vector<const ScrollView*> scrolls;
};

struct Frame {
    Rect rect;
    glm::vec2 scale;
    float canvasScale;
    const ScrollView* scroll = nullptr;
};

void VisitElement(SceneObject& o, const Frame& parent, Group& group, Walk& walk) {
    if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
    Frame self = parent;
    if (const auto* rt = o.GetComponent<RectTransform>(); rt && rt->laidOut()) {
        self.rect = {rt->screenMin(), rt->screenMax()};
        self.scale = rt->screenScale();
    }
    if (auto* g = o.GetComponent<Graphic>(); g && g->IsActiveAndEnabled())
        group.entries.push_back({&o, g, self.rect, self.scale, self.canvasScale, parent.scroll});
    if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) walk.buttons.push_back(b);
    if (const auto* view = o.GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) {
        self.scroll = view;
        walk.scrolls.push_back(view);
    }
    for (const auto& child : o.children()) VisitElement(*child, self, group, walk);
}

void VisitRoot(SceneObject& o, Walk& walk) {
    if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
    if (const Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
        const float k = canvas->scaleFactor();
        const Frame frame{{{0.0f, 0.0f}, glm::vec2(Application::ScreenSize())}, {k, k}, k};
        Group group{canvas->sortOrder, {}};
        if (auto* g = o.GetComponent<Graphic>(); g && g->IsActiveAndEnabled())
            group.entries.push_back({&o, g, frame.rect, frame.scale, k, nullptr});
        if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) walk.buttons.push_back(b);
        for (const auto& child : o.children()) VisitElement(*child, frame, group, walk);
        walk.groups.push_back(std::move(group));
        return;
    }
    for (const auto& child : o.children()) VisitRoot(*child, walk);
}

// The elements in drawing order: canvases by sort order (stable), then hierarchy order.
std::vector<Entry> DrawOrder(Walk& walk) {
    std::stable_sort(walk.groups.begin(), walk.groups.end(),
                     [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
    std::vector<Entry> order;
    for (const Group& g : walk.groups) order.insert(order.end(), g.entries.begin(), g.entries.end());
    return order;
}

std::string Pixels(glm::vec2 size) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0fx%.0f px", size.x, size.y);
    return text;
}

std::string Hex(const Color& c) {
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

Color Over(const Color& top, const Color& below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1.0f - a), top.g * a + below.g * (1.0f - a),
            top.b * a + below.b * (1.0f - a), 1.0f};
}

// Where the image's picture lands in its rectangle (a kept aspect shrinks it).
Rect DrawnRect(const Entry& e, const Image& image) {
    const auto& sprite = image.sprite();
    if (!sprite || !image.preserveAspect() || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0)
        return e.rect;
    const glm::vec2 size = e.rect.size();
    const float k = std::min(size.x / sprite->pixelSize.x, size.y / sprite->pixelSize.y);
    const glm::vec2 fitted = sprite->pixelSize * k;
    const glm::vec2 min = e.rect.min + (size - fitted) * 0.5f;
    return {min, min + fitted};
}

// The colour an image shows over `area`: its colour times the mean of its picture's texels
// there (alpha weighted into the alpha), or its colour alone without a picture.
Color ImageColorOver(const Entry& e, const Image& image, const Rect& area) {
    const Color tint = image.drawColor();
    const auto& sprite = image.sprite();
    if (!sprite || !sprite->texture || sprite->texture->format() != Texture::Format::Rgba8) return tint;
    const Texture& texture = *sprite->texture;
    const Rect drawn = DrawnRect(e, image);
    const glm::vec2 drawnSize = glm::max(drawn.size(), glm::vec2(1e-3f));
    const glm::vec2 lo = glm::clamp((glm::max(area.min, drawn.min) - drawn.min) / drawnSize, 0.0f, 1.0f);
    const glm::vec2 hi = glm::clamp((glm::min(area.max, drawn.max) - drawn.min) / drawnSize, 0.0f, 1.0f);
    const glm::vec4 uv = sprite->uvRect;
    const glm::vec2 texels(texture.width(), texture.height());
    const glm::vec2 from = (glm::vec2(uv.x, uv.y) + lo * glm::vec2(uv.z - uv.x, uv.w - uv.y)) * texels;
    const glm::vec2 to = (glm::vec2(uv.x, uv.y) + hi * glm::vec2(uv.z - uv.x, uv.w - uv.y)) * texels;
    // A bounded grid of samples: a mean needs no more, and a large picture stays cheap.
    constexpr int kSamples = 48;
    double r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            const int x = static_cast<int>(from.x + (to.x - from.x) * (i + 0.5f) / kSamples);
            const int y = static_cast<int>(from.y + (to.y - from.y) * (j + 0.5f) / kSamples);
            const glm::u8vec4 t =
                texture.Texel(std::clamp(x, 0, texture.width() - 1), std::clamp(y, 0, texture.height() - 1));
            const double alpha = t.a / 255.0;
            r += t.r / 255.0 * alpha;
            g += t.g / 255.0 * alpha;
            b += t.b / 255.0 * alpha;
            a += alpha;
            ++n;
        }
    }
    if (a <= 0.0) return {tint.r, tint.g, tint.b, 0.0f};
    return {tint.r * static_cast<float>(r / a), tint.g * static_cast<float>(g / a),
            tint.b * static_cast<float>(b / a), tint.a * static_cast<float>(a / n)};
}

// What lies behind the element at `index` over `area`: the nearest enabled image before it
// in drawing order whose rectangle holds the area's centre, composited over what lies behind
// that image in turn, down to the main camera's background colour.
Color BackgroundOf(const std::vector<Entry>& order, size_t index, const Rect& area, std::string& what,
                   const Color* base) {
    const glm::vec2 centre = (area.min + area.max) * 0.5f;
    for (size_t k = index; k-- > 0;) {
        const auto* image = dynamic_cast<const Image*>(order[k].graphic);
        if (!image || !order[k].rect.Contains(centre)) continue;
        const Color color = ImageColorOver(order[k], *image, area);
        if (color.a <= 0.0f) continue;
        if (what.empty()) what = "the image " + order[k].object->Path();
        std::string below;
        return Over(color, BackgroundOf(order, k, area, below, base));
    }
    if (base) {
        if (what.empty()) what = "the rendered scene";
        return *base;
    }
    if (what.empty()) what = "the camera's background";
    const Camera* camera = Camera::main();
    return camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
}

// The background a text is judged against over the rendered scene: the images behind it
// composited over each sampled scene pixel under its rectangle, the one giving the lowest
// contrast. Compositing is linear in what lies below, so the images are composited once over
// black and once over white and each scene pixel mixes the two.
Color WorstOverScene(const std::vector<Entry>& order, size_t index, const Rect& area, const Color& text,
                     const FramePixels& scene, std::string& what) {
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    std::string images;
    const Color overBlack = BackgroundOf(order, index, area, images, &black);
    std::string unused;
    const Color overWhite = BackgroundOf(order, index, area, unused, &white);
    what = images;
    if (overWhite.r - overBlack.r < 1e-3f && overWhite.g - overBlack.g < 1e-3f &&
        overWhite.b - overBlack.b < 1e-3f)
        return overBlack;  // opaque images: the scene does not show through
    const glm::ivec2 size = scene.size;
    const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor(area.min)), glm::ivec2(0), size - 1);
    const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::ceil(area.max)) - 1, glm::ivec2(0), size - 1);
    if (size.x <= 0 || size.y <= 0 || scene.rgbaTopDown.size() < static_cast<size_t>(size.x) * size.y * 4 ||
        hi.x < lo.x || hi.y < lo.y)
        return overBlack;
    // A bounded grid: every pixel of a small text, a pixel in every few of a large one.
    constexpr int kSamples = 96;
    const glm::ivec2 step = glm::max(glm::ivec2(1), (hi - lo + 1) / kSamples);
    Color worst = overBlack;
    float worstRatio = 1e9f;
    glm::ivec2 where = lo;
    for (int y = lo.y; y <= hi.y; y += step.y) {
        for (int x = lo.x; x <= hi.x; x += step.x) {
            // Screen y runs up from the bottom, the pixel rows down from the top.
            const size_t i = (static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4;
            const float px[3] = {scene.rgbaTopDown[i] / 255.0f, scene.rgbaTopDown[i + 1] / 255.0f,
                                 scene.rgbaTopDown[i + 2] / 255.0f};
            const Color bg{overBlack.r + (overWhite.r - overBlack.r) * px[0],
                           overBlack.g + (overWhite.g - overBlack.g) * px[1],
                           overBlack.b + (overWhite.b - overBlack.b) * px[2], 1.0f};
            const float ratio = LayoutReport::ContrastRatio(Over(text, bg), bg);
            if (ratio < worstRatio) {
                worstRatio = ratio;
                worst = bg;
                where = {x, y};
            }
        }
    }
    what += " (the scene's pixel at " + std::to_string(where.x) + ", " + std::to_string(where.y) + ")";
    return worst;
}

// How far the text strays out of a rectangle of `rectSize` screen pixels, as the interface
// draws it: laid out at the canvas's scale (its font size times `textScale`), then scaled as a
// picture. Empty when it fits.
std::string Overflow(const Text& text, glm::vec2 rectSize, glm::vec2 scale, float canvasScale, float textScale,
                     bool widthOnly) {
    const glm::vec2 local = glm::abs(scale) / canvasScale;
    if (local.x < 1e-4f || local.y < 1e-4f) return {};
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.shownFontSize() * textScale * canvasScale)));
    const glm::vec2 size = glm::round(rectSize / local);
    if (!text.Layout(size, pixelSize)) return {};
    float left = 0, right = 0, top = 0, bottom = 0;
    for (const auto& laid : text.glyphs()) {
        left = std::max(left, -laid.quad.x0);
        right = std::max(right, laid.quad.x1 - size.x);
        if (widthOnly) continue;
        top = std::max(top, -laid.quad.y0);
        bottom = std::max(bottom, laid.quad.y1 - size.y);
    }
    std::string past;
    const auto edge = [&](float by, const char* name) {
        if (by <= kGlyphSlack) return;
        char part[64];
        std::snprintf(part, sizeof part, "%s%.0f px past the %s edge", past.empty() ? "" : ", ", by, name);
        past += part;
    };
    edge(left, "left");
    edge(right, "right");
    edge(top, "top");
    edge(bottom, "bottom");
    if (past.empty()) return {};
    return "the text does not fit its rectangle of " + Pixels(size) + " (wrap " + (text.wrap() ? "on" : "off") +
           ", " + std::to_string(text.lineCount()) + " line(s)): " + past;
}

void CheckFit(const Entry& e, const Text& text, std::vector<LayoutProblem>& out) {
    // In a scroll view a text may be as tall as it likes: the column scrolls.
    std::string problem =
        Overflow(text, e.rect.size(), e.scale, e.canvasScale, 1.0f, e.scroll != nullptr || text.scrollable());
    if (!problem.empty()) out.push_back({e.object->Path(), std::move(problem)});
}

}  // namespace

std::string LayoutReport::TextOverflow(const Text& text, float textScale) {
    const auto* rt = text.object().GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return {};
    float canvasScale = 1.0f;
    for (const SceneObject* o = &text.object(); o; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Canvas>()) {
            canvasScale = canvas->scaleFactor();
            break;
        }
    }
    // The layout gives a text's own box the player's text size in height (UiSystem); a size
    // asked for here on top of the current one does the same.
    glm::vec2 rect = rt->screenMax() - rt->screenMin();
    if (rt->layoutHeight < 0.0f && !text.object().GetComponent<FitToText>()) rect.y *= textScale;
    return Overflow(text, rect, rt->screenScale(), canvasScale, textScale, InScrollView(text));
}

bool LayoutReport::InScrollView(const Text& text) {
    if (text.scrollable()) return true;
    for (const SceneObject* o = text.object().parent(); o; o = o->parent()) {
        if (o->GetComponent<ScrollView>()) return true;
    }
    return false;
}

float LayoutReport::RelativeLuminance(const Color& c) {
    const auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float LayoutReport::ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<LayoutProblem> LayoutReport::Check(const World& world, const LayoutReportOptions& options) {
    std::vector<LayoutProblem> problems;
    UiSystem::Layout(world);
    Walk walk;
    for (const auto& scene : world.scenes()) {
        for (const auto& root : scene->roots()) VisitRoot(*root, walk);
    }
    const std::vector<Entry> order = DrawOrder(walk);

    for (size_t i = 0; i < order.size(); ++i) {
        const Entry& e = order[i];
        const auto* text = dynamic_cast<const Text*>(e.graphic);
        if (!text || text->text().empty()) continue;
        for (const std::string& fallback : options.fallbackTexts) {
            if (!fallback.empty() && text->text().find(fallback) != std::string::npos) {
                problems.push_back(
                    {e.object->Path(), "the text shows the fallback \"" + text->text() + "\""});
                break;
            }
        }
        CheckFit(e, *text, problems);
        const Color drawn = text->shownColor();
        if (drawn.a <= 0.0f) continue;  // not shown at the moment (faded out)
        // In a scroll view only what is scrolled into view shows; the rest is judged once it is.
        Rect shownRect = e.rect;
        if (e.scroll) {
            const auto* view = e.scroll->object().GetComponent<RectTransform>();
            if (view && view->laidOut()) {
                shownRect.min = glm::max(shownRect.min, view->screenMin());
                shownRect.max = glm::min(shownRect.max, view->screenMax());
            }
            if (shownRect.max.x <= shownRect.min.x || shownRect.max.y <= shownRect.min.y) continue;
        }
        std::string behind;
        Color background = options.scene ? WorstOverScene(order, i, shownRect, drawn, *options.scene, behind)
                                         : BackgroundOf(order, i, shownRect, behind, nullptr);
        if (text->hasShownPlate()) {
            // The plate may stand over anything (a moving 3D scene), so the text is judged on
            // it over the darkest and the brightest background, the worse of the two; a
            // partly transparent plate is most affected by these two extremes.
            const Color plate = text->shownPlateColor();
            const Color overBlack = Over(plate, {0.0f, 0.0f, 0.0f, 1.0f});
            const Color overWhite = Over(plate, {1.0f, 1.0f, 1.0f, 1.0f});
            background = ContrastRatio(Over(drawn, overBlack), overBlack) <
                                 ContrastRatio(Over(drawn, overWhite), overWhite)
                             ? overBlack
                             : overWhite;
            behind = "its own plate over any scene";
        }
        const Color shown = Over(drawn, background);
        const float ratio = ContrastRatio(shown, background);
        if (ratio + 1e-4f < options.minimumContrast) {
            char figures[96];
            std::snprintf(figures, sizeof figures, "the text's contrast is %.2f:1 (%s on %s), below %.1f:1",
                          ratio, Hex(shown).c_str(), Hex(background).c_str(), options.minimumContrast);
            problems.push_back({e.object->Path(), std::string(figures) + " against " + behind});
        }
    }

    // A scroll view scrolls up and down only: what stands in it must keep within its width.
    for (const ScrollView* view : walk.scrolls) {
        const auto* rt = view->object().GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) continue;
        float left = 0.0f;
        float right = 0.0f;
        for (const Entry& e : order) {
            if (e.scroll != view) continue;
            left = std::max(left, rt->screenMin().x - e.rect.min.x);
            right = std::max(right, e.rect.max.x - rt->screenMax().x);
        }
        if (left > kGlyphSlack || right > kGlyphSlack) {
            char figures[96];
            std::snprintf(figures, sizeof figures, "%.0f px past its left edge, %.0f px past its right edge", left,
                          right);
            problems.push_back({view->object().Path(),
                                std::string("the scroll view's content is wider than it: ") + figures});
        }
    }

    // A button takes the taps that land on its raycast targets: its own graphic and those of
    // its descendants that no nearer button claims.
    for (Button* button : walk.buttons) {
        bool any = false;
        Rect area;
        for (const Entry& e : order) {
            if (!e.graphic->raycastTarget()) continue;
            Button* owner = nullptr;
            for (SceneObject* o = e.object; o && !owner; o = o->parent()) {
                if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) owner = b;
            }
            if (owner != button) continue;
            area = any ? Rect{glm::min(area.min, e.rect.min), glm::max(area.max, e.rect.max)} : e.rect;
            any = true;
        }
        const std::string path = button->object().Path();
        if (!any) {
            problems.push_back({path, "the button has no raycast target, so no tap reaches it"});
            continue;
        }
        const glm::vec2 size = area.size();
        if (size.x + 1e-3f < options.minimumButtonSize || size.y + 1e-3f < options.minimumButtonSize) {
            char figures[32];
            std::snprintf(figures, sizeof figures, "%.0fx%.0f px", options.minimumButtonSize,
                          options.minimumButtonSize);
            problems.push_back(
                {path, "the button's tap area is " + Pixels(size) + ", smaller than " + figures});
        }
    }
    return problems;
}

}  // namespace engine
