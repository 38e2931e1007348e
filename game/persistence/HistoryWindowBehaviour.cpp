/*
 * Shows the road's history as a scrolling column of text rows and says a tapped entry again. Build
 * reads the entries once and makes a text row and a height fitter for each, so `_entries`,
 * `_texts`, `_rows` and `_fits` share one index. PlaceRows shows the rows from `_first` up to, but
 * not including, `_end`, and both scrolling and tapping work from that range. While `_stickToEnd`
 * is set, PlaceRows chooses `_first` itself so that the newest entry stays in view.
 */
#include "game/persistence/HistoryWindowBehaviour.h"

#include "game/core/Announcer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/persistence/JournalUi.h"

YANDREL_REGISTER_COMPONENT(yandrel::HistoryWindowBehaviour)

namespace yandrel {
namespace {

using namespace journal_ui;

constexpr float kRowGap = 14.0f;     // layout units between rows
constexpr float kRowMin = 36.0f;     // a row's height before its text was laid out
constexpr float kDragStep = 56.0f;   // layout units of drag that scroll one row
constexpr float kMaxWidth = 960.0f;  // lines longer than this read badly
constexpr float kMargin = 32.0f;     // each side, on a narrow screen

const engine::Color& InkOf(HistoryEntry::Kind kind) {
    switch (kind) {
        case HistoryEntry::Kind::LevelText:
            return kGreen;
        case HistoryEntry::Kind::Decision:
            return kMutedInk;
        default:
            return kInk;
    }
}

}  // namespace

// Texts are looked up in the current language. A dialogue line reads "speaker: line", or just the
// line when the speaker's id or name is empty, so no stray colon appears. A decision joins its two
// texts in the same way.
std::string HistoryWindowBehaviour::PlainTextOf(const HistoryEntry& entry) {
    switch (entry.kind) {
        case HistoryEntry::Kind::Dialogue: {
            const std::string speaker = entry.secondId.empty() ? std::string() : Text(entry.secondId);
            return speaker.empty() ? Text(entry.textId) : speaker + ": " + Text(entry.textId);
        }
        case HistoryEntry::Kind::Decision:
            return Text(entry.textId) + ": " + Text(entry.secondId);
        default:
            return Text(entry.textId);
    }
}

// Adds the window under the given parent with a canvas of its own and builds it before returning.
HistoryWindowBehaviour* HistoryWindowBehaviour::Open(engine::SceneObject& canvasParent) {
    engine::SceneObject* root = canvasParent.world()->CreateObject("HistoryWindow", &canvasParent);
    root->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.75f;
    canvas->sortOrder = 12;
    auto* window = root->AddComponent<HistoryWindowBehaviour>();
    window->Build();
    return window;
}

void HistoryWindowBehaviour::Build() {
    engine::SceneObject& root = object();
    engine::SceneObject* backdrop = Element(root, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Plate(*backdrop, kPaper, true);
    Label(*backdrop, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-48, 60}}, Text("loc_history_title"), 40.0f,
          kInk, false, true);
    engine::SceneObject* view = Element(*backdrop, "Entries", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 8}, {kMaxWidth, -212}});
    _view = RectOf(*view);
    // Rows are made from this list only here, so the four lists stay equally long.
    _entries = RoadHistory::Entries();
    for (size_t i = 0; i < _entries.size(); ++i) {
        _texts.push_back(PlainTextOf(_entries[i]));
        engine::Text* row = Label(*view, "Entry" + std::to_string(i + 1), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowMin}},
                                  _texts.back(), 28.0f, InkOf(_entries[i].kind), true, false);
        // Rows all start at the top of the view, one over another, so they stay undrawn until
        // PlaceRows gives them their places.
        row->SetEnabled(false);
        auto* fit = row->object().AddComponent<engine::FitToText>();
        fit->text = row;
        fit->minHeight = kRowMin;
        fit->maxScreenShare = 0.6f;
        _rows.emplace_back(row);
        _fits.emplace_back(fit);
    }
    // The notice is not added to `_rows`, so Scroll and the tap test have nothing to act on.
    if (_entries.empty())
        Label(*view, "Empty", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, Text("loc_history_empty"), 28.0f, kMutedInk,
              true, true);
    // Callbacks go through a handle, which reads as null once the window is destroyed.
    const engine::Handle<HistoryWindowBehaviour> self(this);
    TextButton(*backdrop, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {150, 68}}, Text("loc_history_close"),
               kGreen, kWhite, [self] {
                   if (HistoryWindowBehaviour* window = self.get()) window->Close();
               });
    _earlier = TextButton(*backdrop, "EarlierButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-155, 24}, {136, 68}},
                          Text("loc_journal_earlier"), kCard, kInk, [self] {
                              if (HistoryWindowBehaviour* window = self.get()) window->Scroll(-1);
                          });
    _later = TextButton(*backdrop, "LaterButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {155, 24}, {136, 68}},
                        Text("loc_journal_later"), kCard, kInk, [self] {
                            if (HistoryWindowBehaviour* window = self.get()) window->Scroll(1);
                        });
    PlaceRows();
}

void HistoryWindowBehaviour::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Up)) Scroll(-1);
    if (engine::Input::GetKeyDown(engine::Key::Down)) Scroll(1);
    if (engine::RectTransform* view = _view.get()) {
        bool tapped = false;
        glm::vec2 at{0.0f};
        if (const int rows = _drag.Update(*view, kDragStep, tapped, at)) Scroll(rows);
        // Only shown rows are tested. PlaceRows parks hidden rows at the top of the view, where
        // they would otherwise catch taps meant for the first shown one.
        for (size_t i = _first; tapped && i < _end; ++i) {
            engine::Text* row = _rows[i].get();
            const engine::RectTransform* rect = row ? RectOf(row->object()) : nullptr;
            if (rect && Inside(*rect, at)) Choose(i);
        }
    }
    // Runs every frame because row heights and the view's size are known only after layout, and
    // may change later.
    PlaceRows();
}

void HistoryWindowBehaviour::Scroll(int rows) {
    if (_rows.empty() || rows == 0) return;
    // No further down than where the newest entry shows.
    if (rows > 0 && _end >= _rows.size()) return;
    // Must be cleared before PlaceRows runs, which would otherwise set `_first` back to the end
    // and undo the scroll.
    _stickToEnd = false;
    const long last = static_cast<long>(_rows.size()) - 1;
    // Signed arithmetic lets a step up from row 0 clamp to 0 instead of wrapping.
    _first = static_cast<size_t>(std::clamp(static_cast<long>(_first) + rows, 0L, last));
    // Scrolled back to where the newest entry shows: new ones stay in view again.
    PlaceRows();
    // `_end` is fresh from the PlaceRows call above. With ten rows, scrolling down until `_end` is
    // 10 sets the flag again; scrolling up does not set it.
    if (_end == _rows.size() && rows > 0) _stickToEnd = true;
}

void HistoryWindowBehaviour::Choose(size_t index) {
    if (index >= _texts.size()) return;
    // A chosen entry is said again (spoken text, the page's live region, the trace).
    Announcer::Say(_texts[index]);
    // The callback is optional and gets the same text that was just said.
    if (EntryChosen) EntryChosen(index, _texts[index]);
}

void HistoryWindowBehaviour::Close() {
    // A second close in the same frame does nothing.
    if (!object().IsPendingDestroy()) world().Destroy(&object());
}

// Stacks the rows from the first shown down the view; a row that would not fit whole is not
// drawn, except the first, so that an entry taller than the view still reads.
void HistoryWindowBehaviour::PlaceRows() {
    engine::RectTransform* view = _view.get();
    // Both horizontal anchors are at the centre, so `sizeDelta.x` is the view's full width. A
    // backdrop 1000 wide gives 936, and one 1280 wide stops at 960.
    if (const engine::RectTransform* whole = view ? RectOf(*view->object().parent()) : nullptr;
        whole && whole->laidOut())
        view->sizeDelta.x = std::min(kMaxWidth, whole->rectSize().x - 2.0f * kMargin);
    // Before layout the room is 0, so just the first row is shown.
    const float room = view && view->laidOut() ? view->rectSize().y : 0.0f;
    const auto heightOf = [this](size_t i) {
        const engine::FitToText* fit = _fits[i].get();
        // A negative fitted height means the text has not been measured yet, and the minimum
        // stands in for it.
        return fit && fit->fittedHeight() >= 0.0f ? fit->fittedHeight() : kRowMin;
    };
    // Walks up from the newest row while one more still fits whole. With room for 200 and rows 60
    // high, two rows use 134 and a third would need 208, so `_first` ends on the second last row.
    if (_stickToEnd && !_rows.empty()) {
        float used = heightOf(_rows.size() - 1);
        _first = _rows.size() - 1;
        while (_first > 0 && used + kRowGap + heightOf(_first - 1) <= room) used += kRowGap + heightOf(--_first);
    }
    float y = 0.0f;
    _end = _first;
    for (size_t i = 0; i < _rows.size(); ++i) {
        engine::Text* row = _rows[i].get();
        if (!row) continue;
        const float h = heightOf(i);
        // `_end == i` holds only while every row since `_first` was shown. After the first row
        // that does not fit, shorter ones further down stay hidden too, so the entries read
        // without gaps.
        const bool shown = i >= _first && (i == _first || y + h <= room) && _end == i;
        row->SetEnabled(shown);
        if (auto* rect = RectOf(row->object())) rect->anchoredPosition = {0.0f, shown ? -y : 0.0f};
        if (shown) {
            y += h + kRowGap;
            _end = i + 1;
        }
    }
    if (engine::Button* earlier = _earlier.get(); earlier && earlier->object().activeSelf() != (_first > 0))
        earlier->object().SetActive(_first > 0);
    // Rows left below the last shown one keep the later button visible; the earlier button depends
    // on `_first` alone.
    const bool more = _end < _rows.size();
    if (engine::Button* later = _later.get(); later && later->object().activeSelf() != more)
        later->object().SetActive(more);
}

}  // namespace yandrel
