/*
 * Drives a scroll view of six button rows through layout, mouse, wheel and key input, and checks
 * what is drawn, tapped, scrolled and reported. The fixture builds the rows and lays them out; the
 * tests then change text, style or input and read rectangles, offsets and draw lists. Text style
 * and tween settings are shared by the whole process, so they are put back after use. The last
 * test needs no world and checks how reduced motion shortens tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/UiSystem.h"
#include "tests/PresentationFixture.h"

using namespace engine;

namespace {

// A 1280x720 canvas with a scroll view of 400x300 at (100, 100) whose column holds `rows`
// rows of 100 units, each a button that logs its name when clicked, and a text in the first.
class ScrollViewTest : public test::PresentationFixture {
protected:
    // Builds the view, its column and the rows, and ends with the layout done, because some tests
    // read rectangles before they take any step. Screen y grows upward, so the view spans y 100 to
    // 400 and its top edge is at 400.
    void SetUp() override {
        SceneObject* canvasObject = world().CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>()->referenceResolution = {1280, 720};
        SceneObject* viewObject = world().CreateObject("View", canvasObject);
        viewObject->SetLayer(5);
        auto* rt = viewObject->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, 100};
        rt->sizeDelta = {400, 300};
        viewObject->AddComponent<Image>();
        view = viewObject->AddComponent<ScrollView>();
        // With no spacing or padding the sums stay plain: six rows of 100 make 600, and a view of
        // 300 leaves 300 to scroll.
        view->spacing = 0;
        view->padding = 0;
        SceneObject* column = world().CreateObject("Column", viewObject);
        column->SetLayer(5);
        view->content = Handle<RectTransform>(column->AddComponent<RectTransform>());
        for (int i = 0; i < 6; ++i) {
            SceneObject* row = world().CreateObject(("Row" + std::to_string(i)).c_str(), column);
            row->SetLayer(5);
            auto* r = row->AddComponent<RectTransform>();
            // Each row hangs from the column's top edge and stretches across its width. With such
            // anchors sizeDelta.x is the width added to the column's, so 0 means exactly as wide,
            // while sizeDelta.y is the height itself.
            r->anchorMin = {0, 1};
            r->anchorMax = {1, 1};
            r->sizeDelta = {0, 100};
            row->AddComponent<Image>();
            auto* b = row->AddComponent<Button>();
            // The index is captured by value, since the loop variable is gone by the time a click
            // runs the listener.
            b->onClick.AddListener([this, i] { clicks.push_back(i); });
            rows.push_back(r);
        }
        SceneObject* label = world().CreateObject("Label", &rows[0]->object());
        label->SetLayer(5);
        auto* lr = label->AddComponent<RectTransform>();
        // Stretched over the whole first row with no margin, so the label's box is always the
        // row's box.
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {0, 0};
        text = label->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText("A row");
        UiSystem::Layout(world());
        UiSystem::Layout(world());
    }
    // The style outlives a test, so it is reset here, where it also happens after a test that
    // stopped at a failed assert.
    void TearDown() override { TextStyle::Set({}); }
    // Press, half the way, the whole way, release: each gets a step of its own, so the view sees a
    // pointer travelling while held down and not a single jump. The pointer is left at the end
    // point.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Input::QueueMouseButton(0, true, from);
        Step();
        Input::QueueMouseMove((from + to) * 0.5f);
        Step();
        Input::QueueMouseMove(to);
        Step();
        Input::QueueMouseButton(0, false, to);
        Step();
    }
    ScrollView* view = nullptr;
    std::vector<RectTransform*> rows;
    Text* text = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollViewTest, RowsStackFromTheTopAndWhatLiesOutsideTheViewIsNeitherDrawnNorTapped) {
    EXPECT_FLOAT_EQ(view->contentHeight(), 600.0f);
    EXPECT_FLOAT_EQ(view->maxOffset(), 300.0f);
    // Row n has its top at 400 - 100 * n, so row 0 starts at the view's top edge, and row 3 at
    // 100, exactly the bottom edge and already outside.
    EXPECT_NEAR(rows[0]->screenMax().y, 400.0f, 0.5f) << "the first row at the view's top";
    EXPECT_NEAR(rows[3]->screenMax().y, 100.0f, 0.5f) << "the fourth just below its bottom";
    // A tap below the view, where the fourth row would be, reaches nothing.
    EXPECT_EQ(UiSystem::ButtonAt({300, 50}), nullptr);
    RenderFrame frame;
    UiSystem::BuildDrawList(world(), frame);
    // Holds for all quads, not just the rows' images: what crosses the edge must be cut and what
    // lies outside left out. The small tolerance is for rounding.
    for (const UiQuad& q : frame.ui) {
        EXPECT_GE(q.min.y, 100.0f - 0.01f);
        EXPECT_LE(q.max.y, 400.0f + 0.01f);
    }
}

TEST_F(ScrollViewTest, ADragScrollsWithinTheColumnAndPressesNothingTheWheelAndKeysToo) {
    Drag({300, 150}, {300, 350});  // up by 200 pixels: the column follows the finger
    EXPECT_NEAR(view->offset(), 200.0f, 0.5f);
    EXPECT_TRUE(clicks.empty()) << "a scroll is no press";
    // Another 240 pixels on top of 200 would make 440, so the offset stops at the maximum of 300.
    Drag({300, 150}, {300, 390});
    EXPECT_FLOAT_EQ(view->offset(), 300.0f) << "no further than the column's end";
    Input::QueueMouseMove({300, 200});
    Input::QueueWheel(2.0f);  // away from the player: back up the column
    Step();
    // Two notches take two wheel steps off the offset, which started from the end of the column.
    EXPECT_NEAR(view->offset(), 300.0f - 2 * ScrollView::WHEEL_STEP, 0.5f);
    Input::QueueKey(Key::Up, true);
    // One press held for one step moves the column by one key step, and the step with the key
    // released must not move it further.
    Step();
    Input::QueueKey(Key::Up, false);
    Step();
    EXPECT_NEAR(view->offset(), 300.0f - 2 * ScrollView::WHEEL_STEP - ScrollView::KEY_STEP, 0.5f);
    // A tap that does not move is a press of the row under it.
    Input::QueueMouseButton(0, true, {300, 390});
    Step();
    Input::QueueMouseButton(0, false, {300, 390});
    Step();
    // Just the number is checked, because the row under the point depends on the two step
    // constants.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollViewTest, RowsGrowWithTheTextSizeAndTheReportMeasuresTextsInAViewByTheirWidthOnly) {
    // At 1.5 times the size, a row of 100 becomes 150, the six together 900, and a font of 20 is
    // shown at 30. The authored values stay as they were.
    TextStyle::Set({1.5f, 1.0f, nullptr, false});
    UiSystem::Layout(world());
    EXPECT_NEAR(rows[0]->rectSize().y, 150.0f, 0.5f);
    EXPECT_FLOAT_EQ(view->contentHeight(), 900.0f);
    EXPECT_FLOAT_EQ(text->shownFontSize(), 30.0f);

    LayoutReportOptions options;
    // No two colours have a ratio below 1, so this switches the contrast check off and leaves the
    // messages about size.
    options.minimumContrast = 1.0f;
    std::string many;
    for (int i = 0; i < 30; ++i) many += "words ";
    text->SetText(many);  // many lines: taller than its row, which is fine in a scroll view
    for (const auto& p : LayoutReport::Check(world(), options))
        EXPECT_EQ(p.message.find("does not fit"), std::string::npos) << p.path << ": " << p.message;
    // A row wider than the view is reported.
    rows[1]->sizeDelta.x = 200;
    // The rows stretch with the column, so the 200 set above is extra width: 400 + 200 = 600 in a
    // view of 400.
    bool wider = false;
    for (const auto& p : LayoutReport::Check(world(), options))
        wider = wider || p.message.find("content is wider than it") != std::string::npos;
    EXPECT_TRUE(wider);
}

TEST_F(ScrollViewTest, HighContrastDrawsBlackOrWhiteOnAnOpaquePlateOfTheOtherAndOutlinesButtons) {
    text->SetColor({0.35f, 0.3f, 0.25f, 1.0f});  // a dark brown of the authored kind
    // The authored brown is kept; the style changes just the shown colours. A dark text turns pure
    // black and gets an opaque white plate, even though it had no plate of its own.
    TextStyle::Set({1.0f, 1.0f, nullptr, true});
    EXPECT_TRUE(text->hasShownPlate());
    const Color glyphs = text->shownColor();
    const Color plate = text->shownPlateColor();
    EXPECT_EQ(glyphs.r, 0.0f);
    EXPECT_EQ(plate.r, 1.0f);
    EXPECT_EQ(plate.a, 1.0f);
    EXPECT_GE(LayoutReport::ContrastRatio(glyphs, plate), 7.0f);
    LayoutReportOptions options;
    options.minimumContrast = 7.0f;
    for (const auto& p : LayoutReport::Check(world(), options))
        EXPECT_EQ(p.message.find("contrast"), std::string::npos) << p.path << ": " << p.message;
    // The same scene is drawn twice with nothing but the style changed in between, so the extra
    // quads can come from high contrast alone.
    RenderFrame plain;
    TextStyle::Set({});
    UiSystem::BuildDrawList(world(), plain);
    RenderFrame outlined;
    TextStyle::Set({1.0f, 1.0f, nullptr, true});
    UiSystem::BuildDrawList(world(), outlined);
    // Three rows are in view and each frame has four sides, which makes 12 quads. The comparison
    // is strict so that the plate has to be there too.
    EXPECT_GT(outlined.ui.size(), plain.ui.size() + 3 * 4) << "a frame round each button in view, and the plate";
}

TEST_F(ScrollViewTest, AScrollableTextTooLongForItsBoxStartsAtItsTopIsCutToItAndDragsWithinIt) {
    // The text of the first row, made a fixed box's scrollable body: 100 units tall.
    text->SetScrollable(true);
    // Centring a text taller than its box would push its first lines out above the top, where no
    // scrolling could reach them, so the alignment has to give way here.
    text->SetAlignment(TextAlignment::MiddleCenter);
    std::string many;
    for (int i = 0; i < 120; ++i) many += "words ";
    text->SetText(many);
    RenderFrame frame;
    UiSystem::BuildDrawList(world(), frame);
    // Read after the draw list is built, because how far a text can scroll depends on its laid-out
    // lines.
    ASSERT_GT(text->scrollMax(), 0.0f);
    EXPECT_NEAR(text->glyphs().front().quad.y0, 0.0f, 30.0f) << "from the top, not centred out of view";
    const RectTransform* box = rows[0];
    for (const UiQuad& q : frame.ui) {
        // The images of the other rows rightly lie outside the first row, so just the glyphs are
        // held to its box.
        if (!q.glyph) continue;
        EXPECT_GE(q.min.y, box->screenMin().y - 0.01f);
        EXPECT_LE(q.max.y, box->screenMax().y + 0.01f);
    }
    LayoutReportOptions options;
    options.minimumContrast = 1.0f;
    for (const auto& p : LayoutReport::Check(world(), options))
        EXPECT_EQ(p.message.find("does not fit"), std::string::npos) << p.path << ": " << p.message;
    // A drag on the text scrolls the text, not the column around it.
    Drag({300, 320}, {300, 360});
    // The drag began at y 320, inside the first row's 300 to 400, and went up 40 pixels. The inner
    // text takes all of it, so the column must not move and the row's button must not fire.
    EXPECT_NEAR(text->scrollOffset(), 40.0f, 0.5f);
    EXPECT_EQ(view->offset(), 0.0f);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, ARowThatFitsItsOwnTextPushesTheRowsBelowIt) {
    // The first row becomes a text as tall as its lines (a card of its own text).
    SceneObject& row = rows[0]->object();
    auto* own = row.AddComponent<Text>();
    own->SetFontSize(20);
    std::string many;
    for (int i = 0; i < 60; ++i) many += "words ";
    own->SetText(many);
    auto* fit = row.AddComponent<FitToText>();
    fit->text = Handle<Text>(own);
    // A share this large keeps the window cap out of the way, so the height comes from the lines
    // alone.
    fit->maxScreenShare = 100.0f;
    // The fitted height of the first row decides where the next one goes, so the layout is
    // repeated to let both settle before they are read.
    for (int i = 0; i < 3; ++i) UiSystem::Layout(world());
    EXPECT_GT(rows[0]->rectSize().y, 150.0f) << "as tall as its lines, not as the view it stands in";
    EXPECT_NEAR(rows[1]->screenMax().y, rows[0]->screenMin().y, 0.5f) << "the next row right below it";
}

TEST(ReducedMotion, AScaleTakesNoTimeAFadeAtMostAFewFramesAndBothStillComplete) {
    // Tweens live in one shared list, so any left by another test are dropped first; their updates
    // could disturb the order recorded here.
    Tweens::KillAll();
    Tweens::SetReducedMotion(true);
    std::vector<std::string> done;
    float value = 0.0f;
    Tweens::To({}, 0.0f, 1.0f, 2.0f, [&](float v) { value = v; }).OnComplete([&] { done.push_back("fade"); });
    auto& object = *new SceneObject("Window");  // a scene object of no world, for the scale
    Tweens::ScaleUniform(object, 0.0f, 0.5f).OnComplete([&] { done.push_back("scale"); });
    // The first update already ends the scale that was asked to take 0.5 s, while the fade is
    // still under way.
    Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(object.transform().localScale().x, 0.0f);
    EXPECT_EQ(done, std::vector<std::string>{"scale"});
    // Ten updates of 1/60 s make about 0.167 s, just over the 0.15 s cap and far below the 2 s
    // asked for. Completion must still be reported, after that of the scale.
    for (int i = 0; i < 9; ++i) Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(value, 1.0f) << "0.15 s at most";
    EXPECT_EQ(done, (std::vector<std::string>{"scale", "fade"}));
    Tweens::SetReducedMotion(false);
    // Tweens are dropped before the object is deleted, so none can be left pointing at it.
    Tweens::KillAll();
    delete &object;
}

}  // namespace
