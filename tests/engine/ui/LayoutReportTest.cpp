/*
 * Builds small canvases and checks the problems that the layout report finds in them: texts that
 * overflow, buttons that are hard to tap, weak contrast and fallback texts left on screen. Each
 * test places elements in the fixture's world, takes a step, runs the report and compares its
 * lines as plain strings. Tables of cases share one canvas, so each case destroys what it made
 * before the next one starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"
#include "tests/PresentationFixture.h"

using namespace engine;

namespace {

// The bytes become sRGB fractions with no linear conversion: 0x202020 gives 32 / 255, about 0.125,
// in each channel. Alpha is passed on its own and is no part of the number.
Color Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

class LayoutReportTest : public test::PresentationFixture {
protected:
    // A white background behind everything, a 1280 x 720 canvas at scale 1 on the 1280 x 720 screen.
    void SetUp() override {
        auto* camera = world().CreateObject("Camera")->AddComponent<Camera>();
        camera->isMain = true;
        camera->backgroundColor = Hex(0xFFFFFF);
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    }
    // With anchors and pivot all at the parent's lower-left corner, the position is an offset from
    // that corner and sizeDelta is the plain size. At canvas scale 1 both are screen pixels, so
    // the numbers in the tests can be read as pixels. The rectangle is added before the graphic
    // that needs it.
    template <class G>
    G* Make(SceneObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
        SceneObject* o = world().CreateObject(name, parent);
        o->SetLayer(5);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o->AddComponent<G>();
    }
    // The default dark grey reads well on the white background, so a test about size or wording
    // gets no contrast problem mixed into its list.
    Text* MakeText(const char* name, glm::vec2 size, const std::string& s, Color color = Hex(0x202020)) {
        auto* text = Make<Text>(canvas, name, {100, 100}, size);
        text->SetText(s);
        text->SetFontSize(24);
        text->SetColor(color);
        return text;
    }
    // Takes a step so that the report sees the elements just made, then joins path and message
    // into one string. Tests that compare the whole list therefore also prove that nothing else
    // was reported.
    std::vector<std::string> Problems() {
        Step();
        LayoutReportOptions options;
        options.fallbackTexts = {"Invalid locaId"};
        std::vector<std::string> lines;
        for (const auto& p : LayoutReport::Check(world(), options))
            lines.push_back(p.path + ": " + p.message);
        return lines;
    }
    // A substring search, for tests that care about one kind of problem and leave the others in
    // the list unjudged.
    static bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
        for (const auto& l : lines) {
            if (l.find(what) != std::string::npos) return true;
        }
        return false;
    }

    SceneObject* canvas = nullptr;
};

}  // namespace

TEST(ContrastRatio, FollowsTheRelativeLuminanceOfSrgbColours) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminance: white on black
    // gives 1.05 / 0.05 = 21, and equal colours give 1, the lowest value possible.
    EXPECT_NEAR(LayoutReport::ContrastRatio(Hex(0x000000), Hex(0xFFFFFF)), 21.0f, 1e-3f);
    EXPECT_NEAR(LayoutReport::ContrastRatio(Hex(0xFFFFFF), Hex(0xFFFFFF)), 1.0f, 1e-6f);
    // The grey that just misses 4.5:1 on white, and the one that just makes it.
    EXPECT_NEAR(LayoutReport::ContrastRatio(Hex(0x777777), Hex(0xFFFFFF)), 4.48f, 0.01f);
    // 0x76 is 118 / 255, about 0.181 once linear, so the ratio is 1.05 / 0.231 = 4.54. One step
    // lighter, 0x77 is about 0.184 and falls to 4.48.
    EXPECT_NEAR(LayoutReport::ContrastRatio(Hex(0x767676), Hex(0xFFFFFF)), 4.54f, 0.01f);
}

TEST_F(LayoutReportTest, ATextMustFitItsRectangleWithWrapOnAndOff) {
    struct Case {
        const char* what;
        glm::vec2 size;
        const char* text;
        bool wrap;
        const char* problem;  // nullptr: fits
    } cases[] = {
        {"fits on one line", {400, 40}, "Chodník medzi stromami", true, nullptr},
        {"wraps into the rectangle", {200, 120}, "Žltý kôň úpel ďábelské ódy", true, nullptr},
        {"wraps past the bottom", {200, 40}, "Žltý kôň úpel ďábelské ódy", true, "px past the bottom edge"},
        {"a word longer than the width", {60, 120}, "Nepochopiteľnosť", true, "px past the right edge"},
        {"one line past the right edge",
         {200, 40},
         "Žltý kôň úpel ďábelské ódy",
         false,
         "px past the right edge"},
    };
    for (const Case& c : cases) {
        Text* text = MakeText("Label", c.size, c.text);
        text->SetWrap(c.wrap);
        const auto problems = Problems();
        if (c.problem) {
            // Exactly one problem is expected: a text that overflows must not be reported twice,
            // nor for its contrast as well. The assert also guards the index 0 below.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find("Canvas/Label: the text does not fit its rectangle"),
                      std::string::npos)
                << problems[0];
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
            EXPECT_NE(problems[0].find(c.wrap ? "(wrap on" : "(wrap off"), std::string::npos) << problems[0];
        } else {
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
        }
        // The canvas must be empty again before the next case, because a leftover Label would add
        // its own problem and break the count of one.
        world().Destroy(&text->object());
        Step();
    }
}

TEST_F(LayoutReportTest, AButtonsTapAreaIsItsRaycastTargetsAndMustBeAtLeast44Pixels) {
    // 44 is the smallest size that passes, so this button sits right on the limit. The next one is
    // tall enough and fails by a single pixel of width.
    auto* big = Make<Image>(canvas, "Big", {0, 0}, {44, 44});
    big->object().AddComponent<Button>();
    auto* narrow = Make<Image>(canvas, "Narrow", {100, 0}, {43, 80});
    narrow->object().AddComponent<Button>();
    // A small own graphic, but a raycast-target child that makes the area big enough.
    auto* framed = Make<Image>(canvas, "Framed", {200, 0}, {20, 20});
    framed->object().AddComponent<Button>();
    // The pad reaches from -20 to 40 on both axes around a frame that spans 0 to 20, so the two
    // together give a tap area of 60 x 60.
    Make<Image>(&framed->object(), "Pad", {-20, -20}, {60, 60});
    // Its picture is no target: nothing can tap it.
    auto* deaf = Make<Image>(canvas, "Deaf", {300, 0}, {100, 100});
    deaf->SetRaycastTarget(false);
    deaf->object().AddComponent<Button>();
    // Comparing the whole list also proves that Big and Framed are not reported, and fixes the
    // order of the lines to the order in which the buttons were made.
    EXPECT_EQ(Problems(), (std::vector<std::string>{
                              "Canvas/Narrow: the button's tap area is 43x80 px, smaller than 44x44 px",
                              "Canvas/Deaf: the button has no raycast target, so no tap reaches it",
                          }));
}

TEST_F(LayoutReportTest, ATextsContrastIsTakenAgainstTheNearestImageBehindItOrTheBackground) {
    struct Case {
        const char* what;
        Color text;
        int image;  // 0 none, 1 a dark panel, 2 a dark panel at half alpha, 3 a dark panel elsewhere
        bool low;
    } cases[] = {
        {"dark text on the white background", Hex(0x202020), 0, false},
        {"grey text on the white background", Hex(0x999999), 0, true},
        {"light text on a dark panel", Hex(0xF0F0F0), 1, false},
        {"dark text on a dark panel", Hex(0x202020), 1, true},
        // Half of #202020 over white is #909090: white text fails on it, black passes.
        {"white text on a half-transparent dark panel", Hex(0xFFFFFF), 2, true},
        {"black text on a half-transparent dark panel", Hex(0x000000), 2, false},
        {"light text beside a dark panel", Hex(0xF0F0F0), 3, true},
        {"dark text at a third of its alpha", Hex(0x202020, 0.33f), 0, true},
    };
    // Worked through: half of 0x20 over white is about 0x90, on which white text reaches a ratio
    // of about 3.2 and black about 6.5. In the last case the text's own alpha is blended first: a
    // third of 0x20 over white shows as roughly 0xB5, which is only about 2 against white.
    for (const Case& c : cases) {
        // The holder groups the panel and the label so that one Destroy at the end of the case
        // removes both.
        SceneObject* holder = world().CreateObject("Holder", canvas);
        if (c.image) {
            // The label covers x from 100 to 400. The panel at 50 reaches from 50 to 450 and lies
            // behind all of it, while the one at 600 starts to its right and must not count. The
            // panel is made before the label so that it is drawn behind it.
            auto* panel = Make<Image>(holder, "Panel", c.image == 3 ? glm::vec2(600, 100) : glm::vec2(50, 50),
                                      {400, 200});
            panel->SetColor(Hex(0x202020, c.image == 2 ? 0.5f : 1.0f));
        }
        auto* text = Make<Text>(holder, "Label", {100, 100}, {300, 40});
        text->SetText("Mara");
        text->SetFontSize(24);
        text->SetColor(c.text);
        const auto problems = Problems();
        EXPECT_EQ(Mentions(problems, "Holder/Label: the text's contrast is"), c.low) << c.what;
        // Where a case must fail, the message also has to name what the text was measured against,
        // so a right verdict taken from the wrong backdrop is caught.
        if (c.low && c.image == 1) {
            EXPECT_TRUE(Mentions(problems, "against the image Canvas/Holder/Panel")) << c.what;
        }
        if (c.low && (c.image == 0 || c.image == 3)) {
            EXPECT_TRUE(Mentions(problems, "against the camera's background"));
        }
        world().Destroy(holder);
        Step();
    }
}

// A plate stands over whatever the scene shows, so its text must read on it over black and
// over white alike, whatever the camera's background is.
TEST_F(LayoutReportTest, ATextOnAPlateIsJudgedOnThePlateOverTheDarkestAndBrightestScene) {
    // An example of the worst case deciding: the faint plate, alpha 0.3, turns to about 0xBB over
    // white, where the light text has a ratio of only about 1.6, though over black it would read
    // well. An opaque plate looks the same over both, so just one ratio matters.
    struct Case {
        const char* what;
        Color text;
        Color plate;
        bool low;
    } cases[] = {
        {"light text on a nearly opaque dark plate", Hex(0xF4EBD8), Hex(0x1E1B16, 0.82f), false},
        {"light text on a faint dark plate", Hex(0xF4EBD8), Hex(0x1E1B16, 0.3f), true},
        // On the white background a dark text passes on its own; its dark plate over a dark
        // scene does not.
        {"dark text on a dark plate", Hex(0x2E2A22), Hex(0x1E1B16, 0.82f), true},
        {"dark text on an opaque paper plate", Hex(0x2E2A22), Hex(0xF4EBD8), false},
    };
    for (const Case& c : cases) {
        Text* text = MakeText("Info", {360, 150}, "The river bank.", c.text);
        // The plate belongs to the text itself, so no image stands behind the label and the
        // message has to name the plate instead of an image or the camera.
        text->SetPlateColor(c.plate);
        text->SetPlatePadding(14);
        const auto problems = Problems();
        EXPECT_EQ(Mentions(problems, "Canvas/Info: the text's contrast is"), c.low) << c.what;
        if (c.low) {
            EXPECT_TRUE(Mentions(problems, "against its own plate over any scene")) << c.what;
        }
        world().Destroy(&text->object());
        Step();
    }
}

TEST_F(LayoutReportTest, ATextShowingTheFallbackIsReported) {
    MakeText("Title", {600, 40}, "Invalid locaId provided loc_dec_004_allowed_part_1");
    MakeText("Body", {600, 40}, "Hedviga sedí pri veži.");
    // The option holds just the opening words of the fallback, and the title is longer, so the
    // match is on a part of the text. The message quotes the whole text, which shows the key that
    // failed.
    EXPECT_EQ(Problems(), (std::vector<std::string>{
                              "Canvas/Title: the text shows the fallback \"Invalid locaId provided "
                              "loc_dec_004_allowed_part_1\"",
                          }));
}
