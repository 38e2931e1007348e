/*
 * Gathers the addresses of the hub's events, whatever their payload types, into one table of
 * EventBase pointers, which the shutdown check walks to find listeners that outlived the world.
 */
#include "game/core/EventAggregator.h"

#include <array>

namespace yandrel {

std::span<const EventBase* const> EventAggregator::AllEvents() {
    // The pointers stay valid because the events are static members. The size is kept by hand: a
    // new event needs its line here and a higher count, and a count above the number of lines
    // would leave null pointers at the end.
    static const std::array<const EventBase*, 31> kAll = {
        &OnDecisionAccept,
        &OnDecisionStarted,
        &OnDialogueStarted,
        &OnDialogueEnded,
        &OnScreenFinished,
        &OnWindowPopupShow,
        &OnWindowPopupHide,
        &OnInteractableInRange,
        &OnInteractableOutOfRange,
        &TutorialEvents.OnPlayerRunningSet,
        &TutorialEvents.OnPlayerWalkingSet,
        &TutorialEvents.OnPlayerPathfindingSet,
        &TutorialEvents.OnPlayerInteractableDetectionSet,
        &TutorialEvents.OnTutorialStepBegin,
        &TutorialEvents.OnTutorialActionDone,
        &TutorialEvents.OnTutorialStepLoaded,
        &TutorialEvents.OnTutorialStepCompleted,
        &TutorialEvents.OnAllTutorialStepsCompleted,
        &TrackEvents.OnDecisionRejected,
        &TrackEvents.OnDecisionAccepted,
        &TrackEvents.OnInteractableInteractionStarted,
        &TrackEvents.OnSprintUsed,
        &TrackEvents.OnStoryStarted,
        &TrackEvents.OnStoryQuit,
        &TrackEvents.OnStoryEnded,
        &TrackEvents.OnScreenStarted,
        &FxAnimationEvents.OnFadeInFinished,
        &OnFilteredObjectSet,
        &OnFilteredObjectCleared,
        &OnFilteredObjectHit,
        &OnKeyboardFocusMoved,
    };
    return kAll;
}

}  // namespace yandrel
