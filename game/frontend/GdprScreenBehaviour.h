// The privacy consent screen. A player who accepted before passes on at once: tracking
// starts and the main menu follows. Otherwise accept saves the consent in the profile, then
// starts tracking and opens the main menu; decline opens the main menu and remembers
// nothing, so the screen comes back at the next start. The two document buttons open the
// authored addresses in the browser and stay on the screen.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

namespace yandrel {

class AppContext;

class GdprScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    // Finds the app context and passes on when the consent was given before.
    void OnCreate() override;
    // Adds the click sound (accept and decline only), then the four handlers.
    void OnStart() override;
    void OnDestroy() override;

private:
    bool HasPlayerAcceptedGdprBefore() const;
    void AcceptConditionsRoutine();
    void AcceptConditionsAndSavePlayerProfile();
    void EnableTrackingAndNavigateToMainMenu();
    void NavigateToMainMenu();

    engine::Handle<engine::Button> _acceptGdprButton;
    engine::Handle<engine::Button> _declineGdprButton;
    engine::Handle<engine::Button> _privacyPolicyButton;
    engine::Handle<engine::Button> _termsConditionsButton;
    std::string _privacyPolicyUrl;
    std::string _termsConditionsUrl;
    engine::Handle<AppContext> _context;
};

}  // namespace yandrel
