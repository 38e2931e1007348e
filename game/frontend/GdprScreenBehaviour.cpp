/*
 * Asks for the privacy consent and leads on to the main menu. OnCreate finds the context and skips
 * the question when the profile already holds the consent; OnStart wires the buttons. Accepting
 * sets the flag in the profile, saves it, and then takes the same path as an earlier consent:
 * start tracking, load the menu. Declining goes to the menu without touching the profile or the
 * tracker.
 */
#include "game/frontend/GdprScreenBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/SceneBuildIndex.h"
#include "game/core/SceneLoadManager.h"
#include "game/frontend/FrontendExtensions.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"
#include "game/tracking/ExponeaTrackManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::GdprScreenBehaviour, YFIELD(_acceptGdprButton),
                           YFIELD(_declineGdprButton), YFIELD(_privacyPolicyButton),
                           YFIELD(_termsConditionsButton), YFIELD(_privacyPolicyUrl),
                           YFIELD(_termsConditionsUrl))

namespace yandrel {
namespace {

// Walks from the context to the game manager to the profile and gives null as soon as one link is
// missing, so callers need a single check.
PlayerProfileModel* ProfileOf(const AppContext* context) {
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    return game ? game->PlayerProfile() : nullptr;
}

}  // namespace

void GdprScreenBehaviour::OnCreate() {
    _context = FrontendHelpers::FindContext(world());
    if (!_context) engine::Log::Error("GdprScreenBehaviour.OnCreate(): there is no app context");
    // Without a context or a profile the answer is false, so the screen stays and asks.
    if (HasPlayerAcceptedGdprBefore()) EnableTrackingAndNavigateToMainMenu();
}

void GdprScreenBehaviour::OnStart() {
    FrontendHelpers::AddClickSound(world(), {_acceptGdprButton.get(), _declineGdprButton.get()},
                                   "GdprScreenBehaviour.Start()");
    const engine::Handle<GdprScreenBehaviour> self(this);
    // The handlers capture nothing, so they convert to plain function pointers that each listener
    // can keep by value. `self` is taken by reference only while `on` runs; the listener stores
    // its own copy of the handle. A button that is not set is passed over.
    const auto on = [&self](engine::Handle<engine::Button>& button, void (*handler)(GdprScreenBehaviour&)) {
        if (engine::Button* b = button.get()) {
            b->onClick.AddListener([self, handler] {
                if (GdprScreenBehaviour* screen = self.get()) handler(*screen);
            });
        }
    };
    on(_privacyPolicyButton, [](GdprScreenBehaviour& s) { Extensions::NavigateToUrl(s._privacyPolicyUrl); });
    on(_termsConditionsButton,
       [](GdprScreenBehaviour& s) { Extensions::NavigateToUrl(s._termsConditionsUrl); });
    on(_acceptGdprButton, [](GdprScreenBehaviour& s) { s.AcceptConditionsRoutine(); });
    // Decline calls the plain scene change directly, which keeps it clear of
    // EnableTrackingAndNavigateToMainMenu.
    on(_declineGdprButton, [](GdprScreenBehaviour& s) { s.NavigateToMainMenu(); });
}

void GdprScreenBehaviour::OnDestroy() {
    for (auto* button :
         {&_acceptGdprButton, &_declineGdprButton, &_privacyPolicyButton, &_termsConditionsButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

bool GdprScreenBehaviour::HasPlayerAcceptedGdprBefore() const {
    const PlayerProfileModel* profile = ProfileOf(_context.get());
    return profile && profile->HasAcceptedGdpr;
}

// The consent is recorded first and the scene left last; tracking starts only after the recording
// step.
void GdprScreenBehaviour::AcceptConditionsRoutine() {
    AcceptConditionsAndSavePlayerProfile();
    EnableTrackingAndNavigateToMainMenu();
}

// The consent holds for this run even when the file cannot be written (the save file
// manager logs why); the screen then asks again at the next start.
void GdprScreenBehaviour::AcceptConditionsAndSavePlayerProfile() {
    AppContext* context = _context.get();
    PlayerProfileModel* profile = ProfileOf(context);
    if (!profile) {
        engine::Log::Error(
            "GdprScreenBehaviour.AcceptConditionsAndSavePlayerProfile(): there is no player profile");
        return;
    }
    // ProfileOf gives a profile only when there is a context, so `context` needs no check of its
    // own below. The flag is set before Save, which writes the profile as it stands.
    profile->HasAcceptedGdpr = true;
    if (SaveFileManager* save = context->SaveManager.get()) {
        save->Save(*profile, Constants::PLAYER_PROFILE_FILENAME);
    } else {
        engine::Log::Error(
            "GdprScreenBehaviour.AcceptConditionsAndSavePlayerProfile(): there is no save file manager");
    }
}

// Shared by a fresh and an earlier consent. A missing tracker does not hold the player back: the
// menu follows either way.
void GdprScreenBehaviour::EnableTrackingAndNavigateToMainMenu() {
    AppContext* context = _context.get();
    if (ExponeaTrackManager* tracker = context ? context->TrackManager.get() : nullptr) {
        tracker->InitTrackerAndStartSession();
    }
    // The app's scene load manager is preferred; without one the menu scene is loaded directly.
    if (SceneLoadManager* loader = context ? context->SceneLoadManager.get() : nullptr) {
        loader->LoadMainMenu();
    } else {
        NavigateToMainMenu();
    }
}

void GdprScreenBehaviour::NavigateToMainMenu() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::MainMenu));
}

}  // namespace yandrel
