/*
 * Checks the interface from pointer to pixels: buttons and their click handlers, raycast order,
 * rectangle layout, text wrapping, glyph atlases, plates behind texts and cards that fit their
 * text. Most tests build a canvas of 1280 x 720 units through the fixture, lay it out or step it,
 * and read rectangles, hits or draw lists. The atlas tests compare texels with bitmaps made
 * directly by stb_truetype from the same font file. Atlases and text style are shared across
 * tests, so those tests pick unused font sizes and restore the style.
 */
#include <gtest/gtest.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <string>
#include <utility>
#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"
#include "tests/PresentationFixture.h"

using namespace engine;

class UiTest : public test::PresentationFixture {
protected:
    // The sort order decides which canvas lies on top, whatever the order in which they were made.
    // The reference size equals the usual test screen, so one unit is one pixel.
    SceneObject* MakeCanvas(const char* name, int sortOrder) {
        SceneObject* o = world().CreateObject(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->referenceResolution = {1280, 720};
        canvas->sortOrder = sortOrder;
        return o;
    }
    // An element placed by its lower-left corner, in screen pixels of the 1280 x 720 screen.
    template <class G = Image>
    SceneObject* MakeElement(SceneObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
        SceneObject* o = world().CreateObject(name, parent);
        o->SetLayer(5);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        // Added after the rectangle is set up, so the graphic finds its place ready.
        o->AddComponent<G>();
        return o;
    }
    // Each button is 200 x 100 and records its name when clicked. The listener keeps the two
    // pointers and not copies, so the log must outlive the clicks, and the name should be a string
    // literal or live as long.
    Button* MakeButton(SceneObject* parent, const char* name, glm::vec2 position,
                       std::vector<std::string>* log) {
        SceneObject* o = MakeElement(parent, name, position, {200, 100});
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([log, name] { log->push_back(name); });
        return b;
    }
    // Lays the world out first, because the rays are tested against laid-out rectangles and
    // callers may have just made or moved elements. The names come topmost first.
    std::vector<std::string> NamesUnder(glm::vec2 p) {
        UiSystem::Layout(world());
        std::vector<UiRaycastHit> hits;
        UiSystem::RaycastAll(p, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.object->name());
        return names;
    }
};

TEST_F(UiTest, AButtonFiresWhenReleasedOverTheButtonItWentDownOn) {
    std::vector<std::string> clicks;
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    Button* a = MakeButton(canvas, "A", {100, 100}, &clicks);
    MakeButton(canvas, "B", {400, 100}, &clicks);
    // B spans x 400 to 600 and the blocker starts at 500. The image takes rays by default, so it
    // swallows taps on that half even though it has no handler.
    SceneObject* blocker = MakeElement(canvas, "Blocker", {500, 100}, {300, 300});  // over B's right half
    Step();

    struct Case {
        const char* what;
        glm::vec2 down, up;
        std::vector<std::string> clicks;
    } cases[] = {
        {"down and up on A", {150, 150}, {160, 140}, {"A"}},
        {"down on A, up on B", {150, 150}, {450, 150}, {}},
        {"down outside, up on A", {50, 50}, {150, 150}, {}},
        {"down on A, dragged off", {150, 150}, {350, 150}, {}},
        {"on B's uncovered half", {450, 150}, {450, 150}, {"B"}},
        {"on the image over B", {550, 150}, {550, 150}, {}},
    };
    // A click needs its press and its release on the same button. The middle cases break this in
    // each direction, and a drag that ends on nothing must not fire A either.
    for (const auto& c : cases) {
        clicks.clear();
        Click(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    // The same point now falls through the image to B, so it was the raycast flag, and not the
    // picture, that stopped the tap.
    blocker->GetComponent<Image>()->SetRaycastTarget(false);
    clicks.clear();
    Click({550, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}))
        << "an image that is no raycast target lets taps through";

    // A refuses the click at a point that fired it in the table above.
    a->SetInteractable(false);
    clicks.clear();
    Click({150, 150});
    EXPECT_TRUE(clicks.empty()) << "a button that is not interactable";
}

TEST_F(UiTest, ClickHandlersRunInTheOrderAddedAndCanAllBeRemoved) {
    std::vector<std::string> calls;
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    Button* b = MakeButton(canvas, "first", {100, 100}, &calls);
    // The handler that throws stands between two others to show that an exception is logged and
    // the later handlers still run.
    b->onClick.AddListener([&] { throw std::runtime_error("broken handler"); });
    b->onClick.AddListener([&] {
        calls.push_back("third");
        // Adds to the list while it is being called. The new handler must not run within the same
        // click, and the call must survive the list growing under it.
        b->onClick.AddListener([&] { calls.push_back("added during the click"); });
    });
    Step();
    Click({150, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken handler"));
    // One from MakeButton, two added above and one added during the click make four. The handler
    // that threw stays registered.
    EXPECT_EQ(b->onClick.listenerCount(), 4u);

    b->onClick.RemoveAllListeners();
    calls.clear();
    Click({150, 150});
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiTest, ButtonsTintTheirGraphicForHoverAndPressOnUnscaledTime) {
    std::vector<std::string> clicks;
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    Button* b = MakeButton(canvas, "A", {100, 100}, &clicks);
    Graphic* g = b->targetGraphic();
    Time::SetTimeScale(0.0f);  // a paused game still answers its buttons
    Input::QueueMouseMove({150, 150});
    // Ten steps give the tint time to finish its fade, so the exact comparison with the
    // highlighted colour holds. With the time scale at 0 this works only if the fade runs on
    // unscaled time.
    Step(10);
    EXPECT_EQ(b->state(), Button::State::Highlighted);
    EXPECT_FLOAT_EQ(g->tint().r, b->highlightedColor.r);
    Input::QueueMouseButton(0, true, {150, 150});
    Step(10);
    // The button is still held, so no click has been recorded yet; it comes with the release
    // below, however long the press lasted.
    EXPECT_EQ(b->state(), Button::State::Pressed);
    EXPECT_FLOAT_EQ(g->tint().r, b->pressedColor.r);
    Input::QueueMouseButton(0, false, {150, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(UiTest, RaysReturnEveryTargetTopmostFirstByCanvasOrderThenHierarchy) {
    SceneObject* top = MakeCanvas("Top", 10);
    SceneObject* bottom = MakeCanvas("Bottom", -1);  // created later, sorts lower
    SceneObject* window = MakeElement(top, "Window", {0, 0}, {400, 400});
    MakeElement(window, "WindowButton", {50, 50}, {100, 100});
    MakeElement(bottom, "Level", {0, 0}, {1280, 720});
    MakeElement<Text>(top, "Label", {0, 0}, {400, 400});  // text takes no rays by default
    // Covers the same area as the window and is made after it, so it would come before the window
    // if inactive objects were hit.
    SceneObject* hidden = MakeElement(top, "Hidden", {0, 0}, {400, 400});
    hidden->SetActive(false);

    // A child lies above its parent, and both lie above everything on the canvas with the lower
    // sort order. The label is missing although it covers the point.
    EXPECT_EQ(NamesUnder({100, 100}), (std::vector<std::string>{"WindowButton", "Window", "Level"}));
    EXPECT_EQ(NamesUnder({300, 300}), (std::vector<std::string>{"Window", "Level"}));
    EXPECT_EQ(NamesUnder({900, 600}), (std::vector<std::string>{"Level"}));
    EXPECT_TRUE(NamesUnder({1300, 100}).empty());

    EXPECT_TRUE(UiSystem::IsOverLayer({100, 100}));
    EXPECT_FALSE(UiSystem::IsOverLayer({1300, 100}));
    // The elements are on layer 5, which the call without a layer finds; asked for layer 0, the
    // same point has nothing.
    EXPECT_FALSE(UiSystem::IsOverLayer({100, 100}, 0));

    std::vector<UiRaycastHit> hits;
    UiSystem::RaycastAll({100, 100}, hits);
    // An assert, because the lines below index up to hits[2].
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->layer(), 5);
    EXPECT_EQ(hits[0].sortOrder, 10);
    EXPECT_EQ(hits[2].sortOrder, -1);
}

TEST_F(UiTest, LayoutFollowsAnchorsPivotScaleAndTheCanvasScale) {
    // Set before the canvas is laid out. A 640 x 360 screen is half of 1280 x 720 on both axes,
    // hence the scale factor of 0.5 below.
    platform_ = HeadlessPlatform({640, 360}, kFrame, DeviceKind::Desktop);  // half the reference size
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* panel = world().CreateObject("Panel", canvas);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = {0.5f, 0.5f};
    rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {100, 0};
    rt->sizeDelta = {200, 100};
    SceneObject* stretched = world().CreateObject("Stretched", panel);
    auto* child = stretched->AddComponent<RectTransform>();
    child->anchorMin = {0, 0};
    child->anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the parent's size, so -20 takes 10 units off
    // each side, which is 5 pixels at this scale.
    child->sizeDelta = {-20, -20};  // a 10 px margin all round

    UiSystem::Layout(world());
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // The anchor is the screen's centre, (320, 180). The offset of 100 units is 50 pixels, which
    // puts the pivot at (370, 180), and 200 x 100 units are 100 x 50 pixels, half of them on each
    // side of it.
    EXPECT_EQ(rt->screenMin(), glm::vec2(320 + 50 - 50, 180 - 25));
    EXPECT_EQ(rt->screenMax(), glm::vec2(320 + 50 + 50, 180 + 25));
    // The panel's lower-left corner is (320, 155), and the margin of 5 pixels gives (325, 160).
    EXPECT_EQ(child->screenMin(), glm::vec2(325, 160));
    EXPECT_EQ(panel->transform().position(), glm::vec3(370, 180, 0)) << "the pivot's screen pixel";

    panel->transform().SetLocalScale(glm::vec3(0.5f));  // scales around the pivot
    UiSystem::Layout(world());
    // Half of 100 x 50 is 50 x 25 pixels around an unmoved pivot: 370 - 25 = 345 and 180 - 12.5 =
    // 167.5.
    EXPECT_EQ(rt->screenMin(), glm::vec2(345, 167.5f));
    EXPECT_EQ(rt->screenMax(), glm::vec2(395, 192.5f));
    EXPECT_EQ(UiClickPoint(*panel), std::optional<glm::vec2>(glm::vec2(370, 180)));
    // An object without a rectangle has no point to click, which comes back as an empty optional
    // and not as a made-up position.
    EXPECT_EQ(UiClickPoint(*world().CreateObject("NotUi")), std::nullopt);
}

TEST_F(UiTest, TextWrapsAtWordsAndAlignsInItsRectangle) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* o = MakeElement<Text>(canvas, "Label", {0, 0}, {200, 300});
    auto* text = o->GetComponent<Text>();
    text->SetText("Žltý kôň úpel ďábelské ódy");
    text->SetFontSize(24);
    ASSERT_NE(text->font(), nullptr) << "the interface font is copied into the build";
    // The text is laid out directly for a given box and pixel size, without a pass over the
    // canvas. The glyph quads are then relative to that box, so x runs from 0 to 200.
    const GlyphAtlas* atlas = text->Layout({200, 300}, 24);
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(text->lineCount(), 1);
    for (const auto& g : text->glyphs()) EXPECT_LE(g.quad.x1, 201.0f);
    // The words have 4, 3, 4, 8 and 3 letters, 22 in all. An accented letter is one glyph and not
    // a base with a separate mark.
    EXPECT_EQ(text->glyphs().size(), 22u) << "one glyph per letter, none for spaces";

    text->SetWrap(false);
    text->Layout({200, 300}, 24);
    // With wrap off the text stays on one line, though it is wider than the box.
    EXPECT_EQ(text->lineCount(), 1);
    text->SetAlignment(TextAlignment::MiddleRight);
    text->SetText("ab");
    text->Layout({200, 300}, 24);
    // The tolerance leaves room for the blank space that the font keeps to the right of a letter's
    // ink.
    EXPECT_NEAR(text->glyphs().back().quad.x1, 200.0f, 3.0f);
    EXPECT_EQ(UiTextOf(*o), std::optional<std::string>("ab"));
}

// A path has words wider than any line: they stay whole and past the edge unless the text
// may break anywhere, when they go on letter by letter, a new line at the edge; a word that
// fits a line of its own still moves there whole.
TEST_F(UiTest, AWordWiderThanTheLineBreaksBetweenLettersOnlyWhenTheTextMayBreakAnywhere) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* o = MakeElement<Text>(canvas, "Path", {0, 0}, {120, 600});
    auto* text = o->GetComponent<Text>();
    text->SetText("in /home/player/.local/share/yandrel/crash-report.txt ok");
    text->SetFontSize(20);
    ASSERT_NE(text->Layout({120, 600}, 20), nullptr);
    // Looks for the rightmost ink of all lines. Well past the box's 120, it proves that the path
    // was kept in one piece.
    float widest = 0.0f;
    for (const auto& g : text->glyphs()) widest = std::max(widest, g.quad.x1);
    EXPECT_GT(widest, 150.0f) << "a word is not broken by default";
    // Kept as the count to beat: once the path may break, it has to take at least two more lines
    // than this.
    const int whole = text->lineCount();

    text->SetBreakAnywhere(true);
    text->Layout({120, 600}, 20);
    for (const auto& g : text->glyphs()) EXPECT_LE(g.quad.x1, 121.0f);
    EXPECT_GT(text->lineCount(), whole + 1);
    // 2 letters in the first word, 50 in the path and 2 in the last make 54; none may be lost or
    // doubled at a break.
    EXPECT_EQ(text->glyphs().size(), 54u) << "every letter is still there";

    text->SetText("ab cd");
    text->Layout({120, 600}, 20);
    EXPECT_EQ(text->lineCount(), 1) << "short words are laid out as before";
}

// A J reaches left of its pen: a left-aligned line that begins with one moves right by that
// much, so its ink stays in the box, on the first line and on a line the wrap begins alike.
TEST_F(UiTest, ALeftAlignedLineKeepsTheInkOfItsFirstLetterInsideTheBox) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* o = MakeElement<Text>(canvas, "Label", {0, 0}, {150, 300});
    auto* text = o->GetComponent<Text>();
    text->SetText("Jasenová Jasenová Jasenová");
    text->SetFontSize(32);
    text->SetAlignment(TextAlignment::UpperLeft);
    ASSERT_NE(text->Layout({150, 300}, 32), nullptr);
    // Without a second line the test would say nothing about a J at the start of a wrapped line.
    ASSERT_GT(text->lineCount(), 1);
    for (const auto& g : text->glyphs()) EXPECT_GE(g.quad.x0, 0.0f);
}

TEST(Utf8, DecodesSlovakAndCzechLettersAndCountsUtf16Units) {
    const std::string s = "kůň Ž€";
    size_t i = 0;
    std::vector<uint32_t> cps;
    while (i < s.size()) cps.push_back(DecodeUtf8(s, i));
    // DecodeUtf8 moves the index past what it read, so the loop above visits each code point once:
    // six of them from nine letters' and signs' worth of bytes no test needs to count.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'k', 0x16F, 0x148, ' ', 0x17D, 0x20AC}));
    EXPECT_EQ(Utf16Length(s), 6u);
    // Four bytes that make one code point, U+1F600, which UTF-16 has to split into two units.
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);  // outside the basic plane: a surrogate pair
    i = 0;
    // 0xC5 announces a second byte that never comes. The result is the replacement character, and
    // the index still moves on by one, so a decoding loop cannot get stuck on a broken end.
    EXPECT_EQ(DecodeUtf8("\xC5", i), 0xFFFDu);  // cut short
    EXPECT_EQ(i, 1u);
}

// An atlas draws a glyph only once a text has asked for it and its pixels are read (as the
// renderer does before an upload), so a run that shows nothing rasterises nothing; what it
// draws is the font's own bitmap of the glyph, in texture rows bottom-up.
TEST(GlyphAtlas, DrawsTheGlyphsTextsAskedForWhenThePixelsAreRead) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    // The count of drawn glyphs below is exact, so the atlas must not already hold letters that
    // another test asked for.
    const GlyphAtlas& atlas = font->Atlas(41);  // a size no other test uses
    float pen = 0;
    GlyphQuad q{};
    // Each call moves the pen and fills the quad, and marks the glyph as wanted. The letter a is
    // asked for twice to show that it is drawn once.
    for (uint32_t cp : {0x10Eu, uint32_t('a'), uint32_t('a'), uint32_t(' ')}) atlas.Glyph(cp, pen, q);
    EXPECT_GT(atlas.Advance('W'), 0.0f);
    EXPECT_EQ(atlas.drawnGlyphs(), 0u) << "laying out and measuring draw nothing";
    // Reading the texture is what draws the waiting glyphs, so the count is 0 before this line and
    // 2 after it. The second read further down finds nothing waiting and must leave the revision
    // alone.
    const uint32_t revision = atlas.texture().revision();
    EXPECT_EQ(atlas.drawnGlyphs(), 2u) << "D with caron and a, once each; a space has no ink";
    EXPECT_EQ(atlas.texture().revision(), revision) << "nothing new to draw, nothing to upload again";

    std::ifstream in(YANDREL_ASSETS_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
    int w = 0, h = 0;
    // Draws the letter on its own at the same pixel height. The bitmap's first row is its top one,
    // and the library allocates it, so it is freed at the end.
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, 0, stbtt_ScaleForPixelHeight(&info, 41), 'a', &w,
                                                     &h, nullptr, nullptr);
    pen = 0;
    ASSERT_TRUE(atlas.Glyph('a', pen, q));
    const Texture& texture = atlas.texture();
    const int x0 = static_cast<int>(std::lround(q.u0 * texture.width()));
    // Texture rows count from the bottom, so the top edge is a boundary between rows and the row
    // under it has an index one lower. If the edge lies at 100, the first bitmap row is texel row
    // 99 and bitmap row 3 is row 96.
    const int top = static_cast<int>(std::lround(q.v0 * texture.height())) - 1;  // v0 is the top edge
    ASSERT_EQ(static_cast<int>(std::lround((q.u1 - q.u0) * texture.width())), w);
    // Differences are counted and checked once, so a shifted glyph gives one failure with a number
    // and not one for every texel.
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) differing += texture.Texel(x0 + x, top - y).r != bitmap[y * w + x];
    }
    EXPECT_EQ(differing, 0);
    stbtt_FreeBitmap(bitmap, nullptr);
}

// Drawn on demand, an atlas is the one stb_truetype's packer draws whole, to the texel: the
// same size and every glyph in the same place, so text on screen looks as it always has.
TEST(GlyphAtlas, WithEveryGlyphAskedForIsTheAtlasThePackerDrawsWhole) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    constexpr int kSize = 29;  // a size no other test uses
    const GlyphAtlas& atlas = font->Atlas(kSize);
    // Both the requests and the packing below walk these ranges. The packer's placement depends on
    // the set of glyphs and its sizes, so a change to the characters the font offers has to be
    // made here too.
    const std::pair<uint32_t, uint32_t> ranges[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2010, 0x2027}};
    float pen = 0;
    GlyphQuad q{};
    for (const auto& [first, last] : ranges) {
        for (uint32_t cp = first; cp <= last; ++cp) atlas.Glyph(cp, pen, q);
    }
    const Texture& texture = atlas.texture();

    std::ifstream in(YANDREL_ASSETS_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Room for 95 + 224 + 24 = 343 glyphs in one block. The ranges keep pointers into it, at
    // offsets 0, 95 and 319, so it must not be resized after this.
    std::vector<stbtt_packedchar> chars(0x7E - 0x20 + 1 + 0x17F - 0xA0 + 1 + 0x2027 - 0x2010 + 1);
    std::vector<stbtt_pack_range> packRanges;
    size_t offset = 0;
    for (const auto& [first, last] : ranges) {
        stbtt_pack_range pr{};
        pr.font_size = kSize;
        pr.first_unicode_codepoint_in_range = static_cast<int>(first);
        pr.num_chars = static_cast<int>(last - first + 1);
        pr.chardata_for_range = chars.data() + offset;
        packRanges.push_back(pr);
        offset += last - first + 1;
    }
    // 343 glyphs of 31 x 31 texels, at three quarters, come to about 247,000. The width doubles
    // from 64 until its square covers that: 256 gives 65,536, too little, and 512 gives 262,144.
    const double area = static_cast<double>(chars.size()) * (kSize + 2) * (kSize + 2) * 0.75;
    int w = 64;
    while (static_cast<double>(w) * w < area) w *= 2;
    int h = w;
    std::vector<unsigned char> whole;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Every attempt starts from a blank image of its own size, so nothing from a failed
        // packing stays in the comparison.
        whole.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        ASSERT_TRUE(stbtt_PackBegin(&pc, whole.data(), w, h, 0, 1, nullptr));
        const int ok = stbtt_PackFontRanges(&pc, bytes.data(), 0, packRanges.data(), static_cast<int>(packRanges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        // Just the height grows when the glyphs do not fit; the width stays as it was worked out
        // above.
        h *= 2;
    }
    // The sizes come first, as asserts, because the loop below reads both images at the same
    // coordinates.
    ASSERT_EQ(texture.width(), w);
    ASSERT_EQ(texture.height(), h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        // The packer's rows run from the top and the texture's from the bottom, so row y is
        // compared with row h - 1 - y.
        for (int x = 0; x < w; ++x) differing += texture.Texel(x, h - 1 - y).r != whole[static_cast<size_t>(y) * w + x];
    }
    EXPECT_EQ(differing, 0);
}

// A text's plate is drawn first, around its glyphs with the padding, and fades with the text.
TEST_F(UiTest, ATextsPlateIsDrawnBehindItsGlyphsWithThePaddingAndFadesWithTheText) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    auto* text = MakeElement<Text>(canvas, "Label", {100, 100}, {600, 300})->GetComponent<Text>();
    text->SetText("Two words");
    text->SetFontSize(24);
    text->SetColor({0.95f, 0.92f, 0.85f, 0.5f});
    text->SetPlateColor({0.1f, 0.1f, 0.1f, 0.8f});
    text->SetPlatePadding(12);
    RenderFrame frame;
    UiSystem::BuildDrawList(world(), frame);
    ASSERT_GT(frame.ui.size(), 1u);
    // A reference into the draw list, valid until the list is cleared further down.
    const UiQuad& plate = frame.ui.front();
    EXPECT_EQ(plate.texture, nullptr);
    EXPECT_FALSE(plate.glyph);
    // 0.8 for the plate times 0.5 for the text.
    EXPECT_NEAR(plate.color.a, 0.4f, 1e-5f) << "the plate's alpha times the text's";
    // Starts inside out, so the first glyph sets both corners; the loop then grows the box round
    // all the ink.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 1; i < frame.ui.size(); ++i) {
        ASSERT_TRUE(frame.ui[i].glyph);
        lo = glm::min(lo, frame.ui[i].min);
        hi = glm::max(hi, frame.ui[i].max);
    }
    EXPECT_NEAR(lo.x - plate.min.x, 12.0f, 0.5f);
    EXPECT_NEAR(plate.max.x - hi.x, 12.0f, 0.5f);
    EXPECT_NEAR(lo.y - plate.min.y, 12.0f, 0.5f);
    EXPECT_NEAR(plate.max.y - hi.y, 12.0f, 0.5f);
    // The text's rectangle is 600 wide, so a plate under 300 cannot have taken its width from
    // there.
    EXPECT_LT(plate.max.x - plate.min.x, 300.0f) << "sized to the text, not to its rectangle";

    text->SetColor({0.95f, 0.92f, 0.85f, 0.0f});
    frame.ui.clear();
    UiSystem::BuildDrawList(world(), frame);
    EXPECT_TRUE(frame.ui.empty()) << "faded out, the plate goes with the text";
}

// A card grows and shrinks with its text, keeping what it has around the text and its centre,
// from its least height up to 70 % of the window; a longer text then no longer fits.
TEST_F(UiTest, ACardFitsItsTextBetweenItsLeastHeightAnd70PercentOfTheWindow) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* card = MakeElement(canvas, "Card", {0, 0}, {400, 300});
    auto* cardRt = card->GetComponent<RectTransform>();
    cardRt->anchorMin = cardRt->anchorMax = cardRt->pivot = {0.5f, 0.5f};
    cardRt->anchoredPosition = {0, 0};
    SceneObject* bodyObject = MakeElement<Text>(card, "Body", {0, 0}, {0, 0});
    auto* body = bodyObject->GetComponent<RectTransform>();
    body->anchorMin = {0, 0};
    body->anchorMax = {1, 1};
    // The body keeps 200 units less than the card's height, whatever that height becomes, and this
    // difference is what the fitting has to preserve.
    body->sizeDelta = {-40, -200};  // 100 above and below the text: a title and buttons
    auto* text = bodyObject->GetComponent<Text>();
    text->SetFontSize(24);
    auto* fit = card->AddComponent<FitToText>();
    fit->text = Handle<Text>(text);
    fit->minHeight = 240;

    // Sets a text, lets the layout settle and returns the card's height, so the same card goes
    // through all the lengths below one after another.
    const auto height = [&](const std::string& s) {
        text->SetText(s);
        UiSystem::Layout(world());
        UiSystem::Layout(world());
        return cardRt->rectSize().y;
    };
    EXPECT_NEAR(height("Yes."), 240.0f, 0.5f) << "one short line: the least height";
    std::string many;
    for (int i = 0; i < 6; ++i) many += "A line of words that wraps across the card. ";
    const float grown = height(many);
    EXPECT_GT(grown, 240.0f);
    // 0.7 * 720 is 504. This text has to land strictly between the least height and that cap, or
    // the checks on the body below would be testing a limit.
    EXPECT_LT(grown, 0.7f * 720.0f);
    EXPECT_NEAR(body->rectSize().y, grown - 200.0f, 0.5f) << "what is around the text stays";
    EXPECT_NEAR(cardRt->screenCenter().y, 360.0f, 0.5f) << "it keeps its centre";
    for (const auto& g : text->glyphs()) EXPECT_LE(g.quad.y1, body->rectSize().y + 1.0f);
    // Three times as much text would need more than 504, so the cap holds the card there.
    EXPECT_NEAR(height(many + many + many), 0.7f * 720.0f, 0.5f) << "no taller than 70 % of the window";
    // Back to the short text after the cap: the height must follow the current text and not the
    // tallest one so far.
    EXPECT_NEAR(height("Yes."), 240.0f, 0.5f) << "and it shrinks again";
}

// A sign whose label fills it: at a larger text size the label's own box grows past the sign,
// and the sign still settles at once at its label's lines plus its authored margin, rather
// than swinging between heights from one layout to the next.
TEST_F(UiTest, ACardWhoseLabelFillsItSettlesAtOnceAtALargerTextSize) {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* card = MakeElement(canvas, "Sign", {0, 0}, {230, 58});
    auto* cardRt = card->GetComponent<RectTransform>();
    cardRt->anchorMin = cardRt->anchorMax = {0.5f, 0.5f};
    // The pivot is on the bottom edge, so this card grows upward from a fixed foot.
    cardRt->pivot = {0.5f, 0.0f};
    SceneObject* labelObject = MakeElement<Text>(card, "Label", {0, 0}, {0, 0});
    auto* label = labelObject->GetComponent<RectTransform>();
    label->anchorMin = {0, 0};
    label->anchorMax = {1, 1};
    // The label's margin is 14 units of height, which leaves it 58 - 14 = 44. At 1.5 times the
    // size its font goes from 20 to 30, and the text needs more than that.
    label->sizeDelta = {-16, -14};
    auto* text = labelObject->GetComponent<Text>();
    text->SetFontSize(20);
    text->SetText("Choose the way on the signpost");
    auto* fit = card->AddComponent<FitToText>();
    fit->text = Handle<Text>(text);
    fit->minHeight = 58;
    TextStyle larger;
    larger.scale = 1.5f;
    TextStyle::Set(larger);
    UiSystem::Layout(world());
    // Taken after a single layout on purpose: the height must be right at once, and the two
    // further passes must not move it.
    const float settled = cardRt->rectSize().y;
    UiSystem::Layout(world());
    UiSystem::Layout(world());
    const float later = cardRt->rectSize().y;
    // The style is shared by all tests, so it goes back to the default as soon as the last layout
    // is done; the heights and glyphs checked below are already fixed.
    TextStyle::Set(TextStyle{});
    EXPECT_GT(settled, 58.0f);
    EXPECT_NEAR(later, settled, 0.5f);
    for (const auto& g : text->glyphs()) EXPECT_LE(g.quad.y1, label->rectSize().y + 1.0f);
}
