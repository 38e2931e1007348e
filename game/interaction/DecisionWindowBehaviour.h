// On the root of the decision window template. Created by HandleTriggeredDecisionCommand, it
// subscribes to OnDecisionStarted while it is being created and lays itself out from the
// first node it hears: available (accept and decline), blocked (OK), or, in the tutorial
// after accepting "dec_000", the tutorial's closing message (OK only). Later decision-started
// events are not its own and change nothing. Each button reports to analytics first, then
// acts, then destroys the window (at the end of the frame).
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace yandrel {

class DecisionNodeModel;
class UISoundBehaviour;

class DecisionWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // The back key is the close button (a rejection "X"); the tutorial's closing message, which has none, keeps it.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    // The keyboard's first focus in this window.
    engine::Button* DeclineButton() const;

protected:
    // Subscribes Init, then plays the opening sound.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init(DecisionNodeModel& decisionModel);
    void LayOut(bool blocked);
    void ShowTexts(const std::string& part1, const std::string& part2);
    bool IsTutorial() const;
    void ChangeToTutorialEndWindow();
    void AcceptDecision();
    void DeclineDecision();
    void CloseWindow();
    void Ok();
    void Reject(const std::string& rejectionType);
    void Accept();
    void DestroyWindow();

    engine::Handle<engine::Button> _acceptDecisionButton;
    engine::Handle<engine::Button> _declineDecisionButton;
    engine::Handle<engine::Button> _okButton;
    engine::Handle<engine::Button> _closeWindowButton;
    engine::Handle<engine::SceneObject> _buttonAcceptedPanel;
    engine::Handle<engine::SceneObject> _buttonBlockedPanel;
    engine::Handle<UISoundBehaviour> _uiSoundBehaviour;

    DecisionNodeModel* _decisionNodeModel = nullptr;
    bool _isTutorialEndShown = false;
};

}  // namespace yandrel
