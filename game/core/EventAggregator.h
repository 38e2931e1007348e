// The event hub: the one place through which the game's components announce that something
// happened without holding references to each other. Components subscribe when enabled and
// unsubscribe when disabled; see Event.h for the ordering rules every event follows.
#pragma once

#include <span>
#include <string>

#include "game/core/Event.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class DecisionNodeModel;
enum class TutorialAction;

using TextEvent = Event<const std::string&>;
using TwoTextEvent = Event<const std::string&, const std::string&>;
using FlagEvent = Event<bool>;
using SignalEvent = Event<>;
using NodeEvent = Event<DecisionNodeModel&>;
using ObjectEvent = Event<engine::SceneObject&>;
using TutorialActionEvent = Event<TutorialAction>;

struct TutorialEventsRecord {
    FlagEvent OnPlayerRunningSet{"TutorialEvents.OnPlayerRunningSet"};
    FlagEvent OnPlayerWalkingSet{"TutorialEvents.OnPlayerWalkingSet"};
    FlagEvent OnPlayerPathfindingSet{"TutorialEvents.OnPlayerPathfindingSet"};
    FlagEvent OnPlayerInteractableDetectionSet{"TutorialEvents.OnPlayerInteractableDetectionSet"};
    TutorialActionEvent OnTutorialStepBegin{"TutorialEvents.OnTutorialStepBegin"};
    TutorialActionEvent OnTutorialActionDone{"TutorialEvents.OnTutorialActionDone"};
    SignalEvent OnTutorialStepLoaded{"TutorialEvents.OnTutorialStepLoaded"};
    SignalEvent OnTutorialStepCompleted{"TutorialEvents.OnTutorialStepCompleted"};
    SignalEvent OnAllTutorialStepsCompleted{"TutorialEvents.OnAllTutorialStepsCompleted"};
};

struct TrackEventsRecord {
    // Decision id and rejection type ("NO" or "X").
    TwoTextEvent OnDecisionRejected{"TrackEvents.OnDecisionRejected"};
    TextEvent OnDecisionAccepted{"TrackEvents.OnDecisionAccepted"};
    TextEvent OnInteractableInteractionStarted{"TrackEvents.OnInteractableInteractionStarted"};
    SignalEvent OnSprintUsed{"TrackEvents.OnSprintUsed"};
    SignalEvent OnStoryStarted{"TrackEvents.OnStoryStarted"};
    SignalEvent OnStoryQuit{"TrackEvents.OnStoryQuit"};
    SignalEvent OnStoryEnded{"TrackEvents.OnStoryEnded"};
    TextEvent OnScreenStarted{"TrackEvents.OnScreenStarted"};
};

struct FxAnimationEventsRecord {
    SignalEvent OnFadeInFinished{"FxAnimationEvents.OnFadeInFinished"};
};

class EventAggregator {
public:
    static inline TextEvent OnDecisionAccept{"OnDecisionAccept"};
    static inline NodeEvent OnDecisionStarted{"OnDecisionStarted"};
    static inline TextEvent OnDialogueStarted{"OnDialogueStarted"};
    static inline SignalEvent OnDialogueEnded{"OnDialogueEnded"};
    static inline SignalEvent OnScreenFinished{"OnScreenFinished"};
    static inline SignalEvent OnWindowPopupShow{"OnWindowPopupShow"};
    static inline SignalEvent OnWindowPopupHide{"OnWindowPopupHide"};
    static inline ObjectEvent OnInteractableInRange{"OnInteractableInRange"};
    static inline ObjectEvent OnInteractableOutOfRange{"OnInteractableOutOfRange"};
    // The three grouped records exist once, for the whole run, and are never replaced.
    static inline TutorialEventsRecord TutorialEvents{};
    static inline TrackEventsRecord TrackEvents{};
    static inline FxAnimationEventsRecord FxAnimationEvents{};
    static inline ObjectEvent OnFilteredObjectSet{"OnFilteredObjectSet"};
    static inline ObjectEvent OnFilteredObjectCleared{"OnFilteredObjectCleared"};
    static inline ObjectEvent OnFilteredObjectHit{"OnFilteredObjectHit"};
    // The keyboard focus moved; the focused element's label text id (empty for none).
    static inline TextEvent OnKeyboardFocusMoved{"OnKeyboardFocusMoved"};

    // All thirty-one events, in the order above with each record's events in place of the record.
    static std::span<const EventBase* const> AllEvents();
};

}  // namespace yandrel
