/*
 * Shows one decision and carries out the player's answer. OnDecisionStarted calls Init(), which
 * wires the four buttons, binds the node and picks the available or the blocked look. Accepting
 * goes through AcceptDecision() to Accept(), while declining and closing go through Reject(); both
 * paths end in DestroyWindow(). In the tutorial, accepting the initial decision first turns the
 * window into a closing message, whose OK then accepts. A set _decisionNodeModel marks the window
 * as set up, and the button reactions do nothing without it.
 */
#include "game/interaction/DecisionWindowBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/RoadHistory.h"
#include "game/interaction/AcceptDecisionCommand.h"
#include "game/interaction/DecisionRejectionType.h"
#include "game/interaction/InteractionWindowParts.h"
#include "game/loca/LocaBehaviour.h"
#include "game/presentation/UISoundBehaviour.h"
#include "game/story/DecisionNodeModel.h"

YANDREL_REGISTER_COMPONENT(yandrel::DecisionWindowBehaviour, YFIELD(_acceptDecisionButton),
                           YFIELD(_declineDecisionButton), YFIELD(_okButton), YFIELD(_closeWindowButton),
                           YFIELD(_buttonAcceptedPanel), YFIELD(_buttonBlockedPanel),
                           YFIELD(_uiSoundBehaviour))

namespace yandrel {
namespace {

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void DecisionWindowBehaviour::OnEnable() {
    EventAggregator::OnDecisionStarted.Subscribe<&DecisionWindowBehaviour::Init>(this);
    InteractionWindowParts::PlayOpeningSound(_uiSoundBehaviour.get(), *this);
}

void DecisionWindowBehaviour::OnDisable() {
    // The subscription refers to `this`, so it has to end before the window goes away.
    EventAggregator::OnDecisionStarted.Unsubscribe<&DecisionWindowBehaviour::Init>(this);
}

void DecisionWindowBehaviour::OnDestroy() {
    InteractionWindowParts::UnregisterButtons(
        {_closeWindowButton, _declineDecisionButton, _acceptDecisionButton, _okButton});
}

void DecisionWindowBehaviour::Init(DecisionNodeModel& decisionModel) {
    // The first decision-started event after creation is the one the command raised for this
    // window. Taking a later one would show another decision in this window and register its
    // buttons again, so one click would accept twice.
    if (_decisionNodeModel) return;
    const engine::Handle<DecisionWindowBehaviour> self(this);
    // Turns a member function into a click handler. The handle is resolved at each click, so the
    // member is called only while the window can still be reached.
    auto on = [self](void (DecisionWindowBehaviour::*reaction)()) {
        return [self, reaction] {
            if (DecisionWindowBehaviour* window = self.get()) (window->*reaction)();
        };
    };
    InteractionWindowParts::RegisterButtons(
        {{_closeWindowButton, on(&DecisionWindowBehaviour::CloseWindow)},
         {_declineDecisionButton, on(&DecisionWindowBehaviour::DeclineDecision)},
         {_acceptDecisionButton, on(&DecisionWindowBehaviour::AcceptDecision)},
         {_okButton, on(&DecisionWindowBehaviour::Ok)}},
        *this);
    // Has to be set before LayOut(), which builds the text ids from the node.
    _decisionNodeModel = &decisionModel;
    // Asked once and passed on, so that the look and the history entry agree.
    const bool blocked = decisionModel.IsBlocked();
    LayOut(blocked);
    // The node "dec_000", when not blocked, gives "loc_dec_000_allowed" and so the text ids
    // "loc_dec_000_allowed_part_1" and "..._part_2". LayOut() builds the same stem; change both
    // together, or the history will name other texts than the window shows.
    const std::string stem = "loc_" + decisionModel.Id + "_" + (blocked ? "blocked" : "allowed");
    RoadHistory::Add({HistoryEntry::Kind::Decision, stem + "_part_1", stem + "_part_2", decisionModel.Id,
                      blocked ? "blocked" : "allowed"});
}

engine::Button* DecisionWindowBehaviour::DeclineButton() const {
    return _declineDecisionButton.get();
}

void DecisionWindowBehaviour::LayOut(bool blocked) {
    const std::string stem = "loc_" + _decisionNodeModel->Id + "_" + (blocked ? "blocked" : "allowed");
    SetActive(_buttonAcceptedPanel, !blocked);
    SetActive(_buttonBlockedPanel, blocked);
    ShowTexts(stem + "_part_1", stem + "_part_2");
}

void DecisionWindowBehaviour::ShowTexts(const std::string& part1, const std::string& part2) {
    // Collected after the panels were switched: only the views the player sees count.
    const std::vector<LocaBehaviour*> views = InteractionWindowParts::ActiveLocaViews(object());
    // The window carries on after this error: with one view the first part is shown, with none
    // neither is, and the buttons still react.
    if (views.size() < 2) {
        engine::Log::Error("DecisionWindowBehaviour.Init(): " + Describe() +
                           " has fewer than two active text views to show " + part1 + " and " + part2);
    }
    if (views.size() > 0) views[0]->SetLocaId(part1);
    if (views.size() > 1) views[1]->SetLocaId(part2);
    // The look's two texts, then its buttons, in the order the window shows them.
    std::string said;
    // Runs after SetLocaId(), so the new texts are the ones read. Empty texts are skipped without
    // a double space: "A", "" and "B" give "A B".
    for (const LocaBehaviour* view : views) {
        const std::string text = view->ShownText();
        if (text.empty()) continue;
        if (!said.empty()) said += ' ';
        said += text;
    }
    Announcer::Say(said);
}

// Both the tutorial flag and the initial decision's id are needed; other decisions met during the
// tutorial are handled in the normal way.
bool DecisionWindowBehaviour::IsTutorial() const {
    return AppContext::Tutorial && _decisionNodeModel &&
           _decisionNodeModel->Id == Constants::INITIAL_DECISION_ID;
}

void DecisionWindowBehaviour::ChangeToTutorialEndWindow() {
    // The closing message borrows the blocked look's panel, which has the OK button. The panels
    // are switched before ShowTexts(), which fills active views only.
    SetActive(_buttonAcceptedPanel, false);
    SetActive(_buttonBlockedPanel, true);
    if (engine::Button* close = _closeWindowButton.get()) close->object().SetActive(false);
    // From here OnBackKey() does nothing, so the back key cannot reject a decision already
    // reported as accepted.
    _isTutorialEndShown = true;
    ShowTexts("loc_tutorial_end_part_1", "loc_tutorial_end_part_2");
    RoadHistory::Add({HistoryEntry::Kind::Decision, "loc_tutorial_end_part_1", "loc_tutorial_end_part_2",
                      _decisionNodeModel ? _decisionNodeModel->Id : std::string(), "tutorial_end"});
}

bool DecisionWindowBehaviour::TakesBackKey() const { return true; }

void DecisionWindowBehaviour::OnBackKey() {
    if (!_isTutorialEndShown) CloseWindow();
}

void DecisionWindowBehaviour::AcceptDecision() {
    // The window is destroyed only at the end of the frame, so another click can still arrive in
    // the same frame; the second test ignores it.
    if (!_decisionNodeModel || object().IsPendingDestroy()) return;
    // Raised here and not in Accept(), because the tutorial reaches Accept() later through Ok()
    // and would otherwise report the same acceptance twice.
    EventAggregator::TrackEvents.OnDecisionAccepted.Raise(_decisionNodeModel->Id);
    if (IsTutorial()) {
        // The tutorial's decision is accepted by the closing message's OK.
        ChangeToTutorialEndWindow();
        return;
    }
    Accept();
}

void DecisionWindowBehaviour::DeclineDecision() {
    Reject(DecisionRejectionType::NO);
}

void DecisionWindowBehaviour::CloseWindow() {
    Reject(DecisionRejectionType::X);
}

void DecisionWindowBehaviour::Ok() {
    if (!_decisionNodeModel || object().IsPendingDestroy()) return;
    if (IsTutorial()) {
        // The tutorial's decision is accepted here, also when it was shown blocked; the
        // accept button reported it to analytics already when there was one.
        Accept();
        return;
    }
    // Outside the tutorial OK belongs to the blocked look, so it counts as closing without a
    // decision.
    Reject(DecisionRejectionType::X);
}

// Shared by decline, which passes "NO", and by close and the blocked look's OK, which pass "X".
// The node itself is not changed.
void DecisionWindowBehaviour::Reject(const std::string& rejectionType) {
    if (!_decisionNodeModel || object().IsPendingDestroy()) return;
    EventAggregator::TrackEvents.OnDecisionRejected.Raise(_decisionNodeModel->Id, rejectionType);
    DestroyWindow();
}

// Has no checks of its own: AcceptDecision() and Ok() have already ruled out a missing node and a
// window about to be destroyed.
void DecisionWindowBehaviour::Accept() {
    AcceptDecisionCommand(*_decisionNodeModel).Execute();
    DestroyWindow();
}

void DecisionWindowBehaviour::DestroyWindow() {
    world().Destroy(&object());
}

}  // namespace yandrel
