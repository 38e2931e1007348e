/*
 * Connects the settings screen's buttons to the scene change, the consent window and the shared
 * player settings. A click on a stepper runs StepVolume, which changes PlayerSettings, passes the
 * result to the sound manager, saves it and redraws through ShowVolumes. The screen keeps no
 * volume of its own: what it shows is read from PlayerSettings each time. OnUpdate polls for what
 * can change without a click on a stepper, namely the language's percentage format and the consent
 * on record.
 */
#include "game/frontend/SettingsScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/frontend/WithdrawConsentWindowBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerSettings.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::SettingsScreenBehaviour, YFIELD(_returnToMenuButton),
                           YFIELD(_withdrawConsentButton), YFIELD(_withdrawConsentWindow), YFIELD(_musicDownButton),
                           YFIELD(_musicUpButton), YFIELD(_musicValue), YFIELD(_effectsDownButton),
                           YFIELD(_effectsUpButton), YFIELD(_effectsValue))

namespace yandrel {

void SettingsScreenBehaviour::OnCreate() {
    const engine::Handle<SettingsScreenBehaviour> self(this);
    if (engine::Button* button = _returnToMenuButton.get()) {
        FrontendHelpers::AddClickSound(world(), {button}, "SettingsScreenBehaviour.OnCreate()");
        button->onClick.AddListener([self] {
            if (SettingsScreenBehaviour* screen = self.get())
                FrontendHelpers::LoadScene(screen->world(), ToInt(SceneBuildIndex::MainMenu));
        });
    }
    if (engine::Button* withdraw = _withdrawConsentButton.get()) {
        FrontendHelpers::AddClickSound(world(), {withdraw}, "SettingsScreenBehaviour.OnCreate()");
        withdraw->onClick.AddListener([self] {
            SettingsScreenBehaviour* screen = self.get();
            // Either the screen or its window may be gone by the time of the click; both cases end
            // in a null window and nothing opens.
            if (WithdrawConsentWindowBehaviour* window = screen ? screen->_withdrawConsentWindow.get() : nullptr)
                window->Show();
        });
        // Set here as well as in OnUpdate, so that the button's first state does not depend on an
        // update having run.
        withdraw->object().SetActive(IsConsentOnRecord());
    }
    // Each row names a button, the volume it changes (true for music) and its signed step: a click
    // on _effectsDownButton ends in StepVolume(false, -10).
    const std::pair<engine::Handle<engine::Button>*, std::pair<bool, int>> steppers[] = {
        {&_musicDownButton, {true, -VOLUME_STEP}},
        {&_musicUpButton, {true, VOLUME_STEP}},
        {&_effectsDownButton, {false, -VOLUME_STEP}},
        {&_effectsUpButton, {false, VOLUME_STEP}},
    };
    for (const auto& [handle, what] : steppers) {
        engine::Button* button = handle->get();
        if (!button) continue;
        // the new volume first, so the click is heard at the effects volume just chosen
        button->onClick.AddListener([self, music = what.first, step = what.second] {
            if (SettingsScreenBehaviour* screen = self.get()) screen->StepVolume(music, step);
        });
        FrontendHelpers::AddClickSound(world(), {button}, "SettingsScreenBehaviour.OnCreate()");
    }
    ShowVolumes();
}

void SettingsScreenBehaviour::StepVolume(bool music, int step) {
    PlayerSettings& settings = PlayerSettings::Shared();
    if (music) {
        // The sum is handed over unchecked, so at 100 a step up passes 110. The lines below
        // therefore read the volume back from the settings instead of reusing the sum.
        settings.SetMusicVolume(settings.MusicVolume() + step);
    } else {
        settings.SetEffectsVolume(settings.EffectsVolume() + step);
    }
    const AppContext* context = FrontendHelpers::FindContext(world());
    // Without a context or sound manager the step is still saved and shown; only the audible
    // change is left out.
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) {
        // The settings count in whole percent, the sound manager gets a fraction: 70 becomes 0.7.
        // Both volumes are sent whichever one changed.
        sound->SetMusicVolume(static_cast<float>(settings.MusicVolume()) / 100.0f);
        sound->SetEffectsVolume(static_cast<float>(settings.EffectsVolume()) / 100.0f);
    }
    settings.Save();
    ShowVolumes();
}

void SettingsScreenBehaviour::ShowVolumes() {
    // The format is remembered because OnUpdate compares it with the current language's to notice
    // a change. Until there is a LocaManager, the built-in "{0} %" serves.
    _shownValueFormat = AppContext::LocaManager ? AppContext::LocaManager->Get(VOLUME_VALUE_LOCA_ID) : "{0} %";
    const PlayerSettings& settings = PlayerSettings::Shared();
    const auto show = [this](engine::Text* text, int percent) {
        if (!text) return;
        std::string value = _shownValueFormat;
        // The 3 is the length of "{0}": with "{0} %" and 70 the text becomes "70 %". Only the
        // first placeholder is replaced, and a format without one is shown as it is.
        if (const size_t at = value.find("{0}"); at != std::string::npos) value.replace(at, 3, std::to_string(percent));
        text->SetText(value);
    };
    show(_musicValue.get(), settings.MusicVolume());
    show(_effectsValue.get(), settings.EffectsVolume());
}

void SettingsScreenBehaviour::OnUpdate() {
    // the language changes in place here: the values follow its way of writing a percentage
    if (AppContext::LocaManager && AppContext::LocaManager->Get(VOLUME_VALUE_LOCA_ID) != _shownValueFormat)
        ShowVolumes();
    engine::Button* withdraw = _withdrawConsentButton.get();
    // This return has to stay below the format check, so that a screen without a withdraw button
    // still follows the language.
    if (!withdraw) return;
    const bool offered = IsConsentOnRecord();
    // Compared first, so that SetActive runs only when the consent state has changed and not on
    // every update.
    if (withdraw->object().activeSelf() != offered) withdraw->object().SetActive(offered);
}

void SettingsScreenBehaviour::OnDestroy() {
    for (auto* button : {&_returnToMenuButton, &_withdrawConsentButton, &_musicDownButton, &_musicUpButton,
                         &_effectsDownButton, &_effectsUpButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

// A missing context, game manager or profile counts as no consent, which keeps the withdraw button
// hidden until all three are there.
bool SettingsScreenBehaviour::IsConsentOnRecord() const {
    const AppContext* context = FrontendHelpers::FindContext(world());
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    return profile && profile->HasAcceptedGdpr;
}

}  // namespace yandrel
