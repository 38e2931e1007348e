// The settings screen: the language flags (which change the language in place, see
// FlagBehaviour, which looks for this component), a button back to the main menu, and, while
// the player's analytics consent is on record, a button that offers to withdraw it (through
// its confirmation window, WithdrawConsentWindowBehaviour). Two steppers set the music and the
// effects volume in steps of 10 % from 0 to 100 %; each step is heard at once and written to
// the player's settings file.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string>

namespace engine {
class Button;
class Text;
}

namespace yandrel {

class WithdrawConsentWindowBehaviour;

class SettingsScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    // How a volume is written ("{0} %", with the percent in place of {0}).
    static constexpr const char* VOLUME_VALUE_LOCA_ID = "loc_settings_volume_value";

protected:
    void OnCreate() override;
    // The withdraw button shows exactly while the consent is on record.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool IsConsentOnRecord() const;
    // `music` picks the volume; `step` is +10 or -10 (percent).
    void StepVolume(bool music, int step);
    void ShowVolumes();

    static constexpr int VOLUME_STEP = 10;

    engine::Handle<engine::Button> _returnToMenuButton;
    engine::Handle<engine::Button> _withdrawConsentButton;
    engine::Handle<WithdrawConsentWindowBehaviour> _withdrawConsentWindow;
    engine::Handle<engine::Button> _musicDownButton;
    engine::Handle<engine::Button> _musicUpButton;
    engine::Handle<engine::Text> _musicValue;
    engine::Handle<engine::Button> _effectsDownButton;
    engine::Handle<engine::Button> _effectsUpButton;
    engine::Handle<engine::Text> _effectsValue;
    std::string _shownValueFormat;  // the language's "{0} %" when the values were last shown
};

}  // namespace yandrel
