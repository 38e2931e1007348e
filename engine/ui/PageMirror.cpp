#include "engine/ui/PageMirror.h"

#include <cctype>
#include <cstdio>

#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/object/Handle.h"
#include "engine/object/Time.h"

// The page's half (engine/platform/web/yandrel_web.js) builds the document's buttons.
extern "C" void yandrel_page_mirror(const char* list);
#endif

namespace engine {

std::vector<Button*>& EnabledButtons();  // Button.cpp

namespace {

// A button without a text of its own (a cross, an arrow) is named by its object: "CloseButton"
// reads "Close".
std::string LabelFromName(const std::string& name) {
    std::string base = name;
    if (base.size() > 6 && base.compare(base.size() - 6, 6, "Button") == 0) base.resize(base.size() - 6);
    std::string label;
    for (size_t i = 0; i < base.size(); ++i) {
        const char c = base[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
            label += ' ';
            label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            label += c;
        }
    }
    return label.empty() ? name : label;
}

ButtonNamer gNamer = nullptr;

std::string LabelOf(const Button& button) {
    std::vector<Text*> texts;
    button.object().GetComponentsInChildren(texts);
    for (const Text* text : texts)
        if (text->IsActiveAndEnabled() && !text->text().empty()) return text->text();
    if (gNamer) {
        std::string named = gNamer(button);
        if (!named.empty()) return named;
    }
    return LabelFromName(button.object().name());
}

}  // namespace

void SetButtonNamer(ButtonNamer namer) {
    gNamer = namer;
}

void PressableButtons(std::vector<MirroredButton>& out) {
    out.clear();
    for (Button* button : EnabledButtons()) {
        if (!button->interactable() || !button->IsActiveAndEnabled()) continue;
        const auto* rect = button->object().GetComponent<RectTransform>();
        if (!rect || !rect->laidOut()) continue;
        // Only what a tap at its centre would press: not a button under a window.
        if (UiSystem::ButtonAt(rect->screenCenter()) != button) continue;
        const glm::vec2 min = rect->screenMin();
        const glm::vec2 max = rect->screenMax();
        out.push_back(MirroredButton{button, LabelOf(*button), min.x, min.y, max.x - min.x, max.y - min.y});
    }
}

#ifdef __EMSCRIPTEN__

namespace {

struct Mirror {
    std::vector<MirroredButton> now;
    std::vector<Handle<Button>> sent;
    std::string sentText;
    std::string text;
    double lastLook = -1.0;
};

Mirror& M() {
    static Mirror mirror;
    return mirror;
}

}  // namespace

void MirrorButtonsInPage() {
    Mirror& m = M();
    // Ten looks a second keep the page in step with what a player can press.
    const double now = Time::UnscaledTime();
    if (m.lastLook >= 0.0 && now - m.lastLook < 0.1) return;
    m.lastLook = now;
    PressableButtons(m.now);
    // One line a button: label, then its rectangle in window pixels.
    m.text.clear();
    char numbers[96];
    for (const MirroredButton& b : m.now) {
        std::snprintf(numbers, sizeof numbers, "\t%.0f\t%.0f\t%.0f\t%.0f\n", static_cast<double>(b.x),
                      static_cast<double>(b.y), static_cast<double>(b.width), static_cast<double>(b.height));
        for (char c : b.label) m.text += c == '\t' || c == '\n' ? ' ' : c;
        m.text += numbers;
    }
    if (m.text == m.sentText) return;
    m.sentText = m.text;
    m.sent.clear();
    for (const MirroredButton& b : m.now) m.sent.emplace_back(b.button);
    yandrel_page_mirror(m.sentText.c_str());
}

// The page's button number `index` of the list it was sent last was pressed: the game's
// button is clicked, if a tap could still press it.
extern "C" EMSCRIPTEN_KEEPALIVE int yandrel_web_press_button(int index) {
    Mirror& m = M();
    if (index < 0 || index >= static_cast<int>(m.sent.size())) return 0;
    Button* button = m.sent[index].get();
    if (!button || !button->interactable() || !button->IsActiveAndEnabled()) return 0;
    const auto* rect = button->object().GetComponent<RectTransform>();
    if (!rect || UiSystem::ButtonAt(rect->screenCenter()) != button) return 0;
    button->onClick.Invoke(button);
    return 1;
}

#else

void MirrorButtonsInPage() {}

#endif

}  // namespace engine
