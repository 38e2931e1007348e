// Where each text of the text table is shown, and whether a wording fits there. Every scene and
// template of the content is built (not run) and laid out by the interface's own layout at the
// phone size the texts are written for; each text view is tied to the text ids it shows: the
// id authored on it, or the ids the windows, comics, credits and level screens put into it by
// their patterns. The fit is the interface's own (LayoutReport::TextOverflow), at a text size
// given as a factor, so the importer and the validator measure exactly what the game shows.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine {
class Text;
}

namespace yandrel::tools {

// The screen the texts are written for: a small phone held upright.
inline constexpr glm::ivec2 kTextScreen{390, 844};
// And the desktop window every text must fit as well.
inline constexpr glm::ivec2 kWideTextScreen{1280, 720};
// The player's text sizes are factors of the authored one; every text must fit at the largest
// (a box that scrolls only across its width).
inline constexpr float kNormalTextSize = 1.0f;
inline constexpr float kLargestTextSize = 1.5f;

struct TextView {
    std::string where;  // for people: "level Lvl_002A, dialogue window body"
    std::string box;    // the view itself: "templates/DialogueWindow.json: DialogueWindow/Frame/Panel/BodyView/Column/Body"
    engine::Text* text = nullptr;
};

class TextViews {
public:
    // Builds and lays out every view of the content root at `screen`. The views stay valid as
    // long as this object lives; it is the application's platform meanwhile.
    explicit TextViews(glm::ivec2 screen = kTextScreen);
    ~TextViews();
    TextViews(const TextViews&) = delete;
    TextViews& operator=(const TextViews&) = delete;

    // Every text id shown somewhere, with each view it is shown in.
    const std::map<std::string, std::vector<TextView>>& All() const { return views_; }
    // The views of one id; empty when no view shows it.
    const std::vector<TextView>& Of(const std::string& id) const;
    // What strays out of the view when it shows `wording` at `textSize` (a factor of today's
    // size); empty when it fits.
    std::string Overflow(const TextView& view, const std::string& wording, float textSize) const;
    // The most characters of a text like `sample` (its words repeated) that fit in every view
    // of `id`; -1 when no view shows the id.
    int LongestLength(const std::string& id, const std::string& sample, float textSize) const;

private:
    void Collect(const std::string& file, const std::string& kind, engine::SceneObject& root);
    void CollectPatterns();
    void Add(const std::string& id, TextView view);

    engine::HeadlessPlatform platform_;
    engine::Platform* previousPlatform_ = nullptr;
    std::vector<std::unique_ptr<engine::SceneObject>> roots_;
    std::map<std::string, std::vector<engine::SceneObject*>> built_;  // by content path of the file
    std::map<std::string, std::vector<TextView>> views_;
};

}  // namespace yandrel::tools
