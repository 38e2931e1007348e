// The main menu: a new story, the tutorial, continue the saved game, settings and credits.
// The back key (Escape on a desktop) opens and closes the quit confirmation. The start
// buttons set the two start flags of the app context and enter the in-game scene; the load
// button opens the load screen only when the profile holds a saved game, and without one it
// looks disabled. Once an ending was found, Continue shares its row with Chapters, which opens
// the journal's chapters over the menu.
#pragma once

#include <array>
#include <optional>

#include "engine/base/Color.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
class Image;
class Text;
}

namespace yandrel {

class ConfirmWindowBehaviour;
class QuitWindowBehaviour;

class MenuWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // The back key opens and closes the quit window.
    bool TakesBackKey() const override;
    void OnBackKey() override;
protected:
    // Silences what the last screen left playing, adds the click sound to the five buttons,
    // then their handlers.
    void OnCreate() override;
    // Removes the handlers and stops every running tween (a quit window still scaling).
    void OnDestroy() override;
    void OnUpdate() override;

private:
    // Asks first while an autosave is on record: the new story's first level replaces it.
    void StartGame(bool tutorial);
    void StartGameNow(bool tutorial);
    bool HasSavedGame() const;
    void ShowWhetherThereIsAGameToContinue();
    void TryLoadGame();
    void NavigateToSettings();
    void NavigateToCredits();
    void OfferChaptersOnceAnEndingWasFound();
    void OpenChapters();

    engine::Handle<engine::Button> _startGameButton;
    engine::Handle<engine::Button> _tutorialButton;
    engine::Handle<engine::Button> _loadButton;
    engine::Handle<engine::Button> _settingsButton;
    engine::Handle<engine::Button> _authorsButton;
    engine::Handle<engine::Button> _chaptersButton;
    engine::Handle<QuitWindowBehaviour> _quitWindow;
    // Asks before a new story or the tutorial replaces the autosave on record.
    engine::Handle<ConfirmWindowBehaviour> _newStoryWindow;
    // The continue button's look: unset until first shown; its authored hover and press
    // tints, fill and label colour.
    std::optional<bool> _continueLooksAvailable;
    std::array<engine::Color, 2> _continueTints{};
    engine::Handle<engine::Image> _continueFill;
    engine::Color _continueFillColor{};
    engine::Handle<engine::Text> _continueLabel;
    engine::Color _continueLabelColor{};
    // An autosave is on record (read when the menu is made): Continue opens the load screen.
    bool _autosaveOnRecord = false;
};

}  // namespace yandrel
