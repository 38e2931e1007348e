/*
 * Fills the donation screen with its behaviour. OnCreate fetches the page's address, stops the
 * running sounds and gives both buttons a click sound and a listener. A tap then reaches one of
 * the two Navigate methods: one loads the main menu scene, the other passes the stored address to
 * Extensions::NavigateToUrl. OnDestroy takes the listeners off again.
 */
#include "game/frontend/DonateScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendExtensions.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LocaManager.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::DonateScreenBehaviour, YFIELD(_donateButton), YFIELD(_skipButton),
                           YFIELD(_donateUrl))

namespace yandrel {

void DonateScreenBehaviour::OnCreate() {
    // The looked-up text overwrites the address that came with the content; without a loca manager
    // the content's own value stays. It is read once here, so the tap uses the address found when
    // the screen was created.
    if (AppContext::LocaManager) _donateUrl = AppContext::LocaManager->Get(DONATE_URL_LOCA_ID);
    const AppContext* context = FrontendHelpers::FindContext(world());
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->ClearSounds();
    FrontendHelpers::AddClickSound(world(), {_donateButton.get(), _skipButton.get()},
                                   "DonateScreenBehaviour.OnCreate()");
    // The listeners keep a handle and not `this`, and ask it again on each click, so a click after
    // the screen is gone finds null and does nothing.
    const engine::Handle<DonateScreenBehaviour> self(this);
    if (engine::Button* skip = _skipButton.get()) {
        skip->onClick.AddListener([self] {
            if (DonateScreenBehaviour* screen = self.get()) screen->NavigateToMainMenu();
        });
    }
    if (engine::Button* donate = _donateButton.get()) {
        donate->onClick.AddListener([self] {
            if (DonateScreenBehaviour* screen = self.get()) screen->NavigateToDonateWebPage();
        });
    }
}

void DonateScreenBehaviour::OnDestroy() {
    for (auto* button : {&_donateButton, &_skipButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void DonateScreenBehaviour::NavigateToMainMenu() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::MainMenu));
}

// A missing text gives the lookup's fallback text, which the address check refuses.
void DonateScreenBehaviour::NavigateToDonateWebPage() {
    Extensions::NavigateToUrl(_donateUrl);
}

}  // namespace yandrel
