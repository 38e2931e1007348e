// The accessibility section of the settings screen and of the pause menu: one row per setting
// of the player's settings file, each a label and a button that shows the current value and
// steps to the next one when pressed (normal, large, larger, then normal again). A step is
// written to the settings file and put into effect at once, so the section itself shows it.
// The rows are the children of this object found by name (ROWS below), each with a child
// "Value" holding the button, whose child "Label" is its text; a row that is missing is left
// out. Values follow the language in place.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class AccessibilitySettingsBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    enum class Setting { TextSize, ReadingFont, LineSpacing, HighContrast, ReducedMotion, ReadingTime, SpokenText, ComicsAutoAdvance };
    struct Row {
        const char* name;
        Setting setting;
    };
    static constexpr Row ROWS[] = {
        {"TextSize", Setting::TextSize},         {"ReadingFont", Setting::ReadingFont},
        {"LineSpacing", Setting::LineSpacing},   {"HighContrast", Setting::HighContrast},
        {"ReducedMotion", Setting::ReducedMotion}, {"ReadingTime", Setting::ReadingTime},
        {"SpokenText", Setting::SpokenText},     {"ComicsAutoAdvance", Setting::ComicsAutoAdvance},
    };
    // Steps a setting to its next value, saves and applies it.
    static void Step(Setting setting);
    // The text id of a setting's current value.
    static std::string ValueLocaId(Setting setting);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowValues();
    engine::SceneObject* RowObject(const char* name) const;
    std::string _shownOn;  // the language's "on" when the values were last shown
};

}  // namespace yandrel
