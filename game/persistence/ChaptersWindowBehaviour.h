// The chapters, which the main menu offers once an ending was found: every story level start
// the journal holds, in the order of the level list (and of the decisions on the way), each
// with its picture, its name and a line naming the decisions taken on the way there; then the
// story's endings, the found ones with their titles and the others as locked cards, and how
// many were found. Choosing a level start starts the story there exactly as continuing a
// saved game with that level and those decisions does (the same check, the same start), so
// the player's own save is left alone until they save. A level start the story can no longer
// reach (another version's journal) is not offered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Texture.h"
#include "game/core/IBackKeyTarget.h"
#include "game/persistence/Journal.h"
#include "game/persistence/JournalUi.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace yandrel {

class PlayerProfileModel;

class ChaptersWindowBehaviour : public engine::Component, public IBackKeyTarget {
public:
    // Opens the chapters over the main menu, as a root object of `world`'s active scene.
    static ChaptersWindowBehaviour* Open(engine::World& world);

    // The level starts offered, in the order shown.
    const std::vector<LevelStart>& Chapters() const { return _chapters; }
    // Starts the story at chapter `index`; false (with a log line) when it cannot.
    bool Start(size_t index);
    void Scroll(int rows);
    void Close();

    bool TakesBackKey() const override { return true; }
    void OnBackKey() override { Close(); }

protected:
    void OnUpdate() override;

private:
    struct Card {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Image> picture;
        engine::AssetLink<engine::Sprite> pictureLink;
        std::string pack;
        bool pictureShown = true;
    };

    void Build();
    void PlaceCards();
    std::string DecisionsLine(const LevelStart& start) const;

    std::vector<LevelStart> _chapters;
    std::vector<Card> _cards;  // the chapters', then the endings'
    engine::Handle<engine::RectTransform> _list;
    engine::Handle<engine::Button> _earlier, _later;  // shown while there is more that way
    size_t _first = 0;
    journal_ui::DragScroller _drag;
};

}  // namespace yandrel
