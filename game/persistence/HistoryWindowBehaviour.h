// The history of what was said, opened from the paused menu: every text the road showed since
// its new game, in order, the newest at the bottom, in the language chosen now. Rows grow to
// their texts; a drag, the arrow keys or the arrow buttons beside them scroll by whole rows. The list is a small one of this
// window's own (rows outside the view are not drawn), which scrolls by whole rows.
//
// Each entry has a plain text (PlainTextOf), and choosing one (a tap on it) is announced
// through EntryChosen, so that whatever speaks texts can read it out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "game/core/RoadHistory.h"
#include "game/persistence/JournalUi.h"

namespace engine {
class Button;
class FitToText;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace yandrel {

class HistoryWindowBehaviour : public engine::Component, public IBackKeyTarget {
public:
    // Opens the window over the paused menu under `canvasParent` (the menu's object).
    static HistoryWindowBehaviour* Open(engine::SceneObject& canvasParent);
    // What the entry says, as one plain line in the chosen language: "Zora: ...",
    // "The forest path: You take the path ...".
    static std::string PlainTextOf(const HistoryEntry& entry);
    // Told of every entry the player chooses (its index in the history, its plain text).
    static inline std::function<void(size_t index, const std::string& plainText)> EntryChosen;

    size_t EntryCount() const { return _entries.size(); }
    const std::string& EntryText(size_t index) const { return _texts[index]; }
    // The rows shown now, first and one past the last.
    size_t FirstShown() const { return _first; }
    size_t EndShown() const { return _end; }
    // Scrolls by `rows` (later entries for a positive count) / chooses entry `index`.
    void Scroll(int rows);
    void Choose(size_t index);
    void Close();

    bool TakesBackKey() const override { return true; }
    void OnBackKey() override { Close(); }

protected:
    void OnUpdate() override;

private:
    void Build();
    void PlaceRows();

    std::vector<HistoryEntry> _entries;
    std::vector<std::string> _texts;
    std::vector<engine::Handle<engine::Text>> _rows;
    std::vector<engine::Handle<engine::FitToText>> _fits;
    engine::Handle<engine::RectTransform> _view;
    engine::Handle<engine::Button> _earlier, _later;  // shown while there is more that way
    size_t _first = 0;
    size_t _end = 0;
    bool _stickToEnd = true;  // until the player scrolls, the newest entries stay in view
    journal_ui::DragScroller _drag;
};

}  // namespace yandrel
