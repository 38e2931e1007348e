/*
 * Connects each row's value button to the player settings and keeps the labels in line with them.
 * OnCreate looks the buttons up by name and gives each a listener that calls the static Step and
 * then ShowValues. Step and ValueLocaId both work on PlayerSettings::Shared(), so the section
 * holds no copy of the values. OnUpdate redraws the labels when the language's "on" text changes.
 * A new setting needs a row in ROWS and a case in both switches.
 */
#include "game/frontend/AccessibilitySettingsBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/PlayerSettings.h"

YANDREL_REGISTER_COMPONENT(yandrel::AccessibilitySettingsBehaviour)

namespace yandrel {
namespace {

constexpr const char* ON = "loc_settings_on";
constexpr const char* OFF = "loc_settings_off";

// Gives null for a missing row, a row without a "Value" child or a child without a button; callers
// skip the row then.
engine::Button* ValueButton(engine::SceneObject* row) {
    engine::SceneObject* value = row ? row->FindChild("Value") : nullptr;
    return value ? value->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

std::string AccessibilitySettingsBehaviour::ValueLocaId(Setting setting) {
    const PlayerSettings& s = PlayerSettings::Shared();
    switch (setting) {
    case Setting::TextSize:
        return s.GetTextSize() == PlayerSettings::TextSize::Larger  ? "loc_settings_text_size_larger"
               : s.GetTextSize() == PlayerSettings::TextSize::Large ? "loc_settings_text_size_large"
                                                                    : "loc_settings_text_size_normal";
    case Setting::ReadingFont:
        return s.GetReadingFont() == PlayerSettings::ReadingFont::OpenDyslexic ? "loc_settings_font_opendyslexic"
                                                                               : "loc_settings_font_dejavu";
    case Setting::LineSpacing:
        // Compared as a range, not with 1.5 exactly: a stored spacing of 1.2 also reads as wide,
        // and Step uses the same test.
        return s.LineSpacing() > 1.0f ? "loc_settings_line_spacing_wide" : "loc_settings_line_spacing_normal";
    case Setting::HighContrast:
        return s.HighContrast() ? ON : OFF;
    case Setting::ReducedMotion:
        return s.ReducedMotion() ? ON : OFF;
    case Setting::ReadingTime:
        return s.GetReadingTime() == PlayerSettings::ReadingTime::UntilTap ? "loc_settings_reading_time_until_tap"
               : s.GetReadingTime() == PlayerSettings::ReadingTime::Longer ? "loc_settings_reading_time_longer"
                                                                           : "loc_settings_reading_time_designed";
    case Setting::SpokenText:
        return s.SpokenText() ? ON : OFF;
    case Setting::ComicsAutoAdvance:
        return s.ComicsAutoAdvance() ? ON : OFF;
    }
    // Reached only by a Setting without a case above, so a forgotten case shows as "off".
    return OFF;
}

void AccessibilitySettingsBehaviour::Step(Setting setting) {
    PlayerSettings& s = PlayerSettings::Shared();
    using TS = PlayerSettings::TextSize;
    using RT = PlayerSettings::ReadingTime;
    switch (setting) {
    case Setting::TextSize:
        s.SetTextSize(s.GetTextSize() == TS::Normal ? TS::Large : s.GetTextSize() == TS::Large ? TS::Larger : TS::Normal);
        break;
    case Setting::ReadingFont:
        // Whatever is not OpenDyslexic steps to OpenDyslexic, which matches how ValueLocaId names
        // the two fonts.
        s.SetReadingFont(s.GetReadingFont() == PlayerSettings::ReadingFont::OpenDyslexic
                             ? PlayerSettings::ReadingFont::DejaVuSans
                             : PlayerSettings::ReadingFont::OpenDyslexic);
        break;
    case Setting::LineSpacing:
        // From 1.0 the step goes to 1.5; from 1.5, or any other value above 1.0, it goes back to
        // 1.0.
        s.SetLineSpacing(s.LineSpacing() > 1.0f ? 1.0f : 1.5f);
        break;
    case Setting::HighContrast:
        s.SetHighContrast(!s.HighContrast());
        break;
    case Setting::ReducedMotion:
        s.SetReducedMotion(!s.ReducedMotion());
        break;
    case Setting::ReadingTime:
        // Goes from AsDesigned to Longer to UntilTap and round again; the last branch also catches
        // any other value.
        s.SetReadingTime(s.GetReadingTime() == RT::AsDesigned ? RT::Longer
                         : s.GetReadingTime() == RT::Longer   ? RT::UntilTap
                                                              : RT::AsDesigned);
        break;
    case Setting::SpokenText:
        s.SetSpokenText(!s.SpokenText());
        break;
    case Setting::ComicsAutoAdvance:
        s.SetComicsAutoAdvance(!s.ComicsAutoAdvance());
        break;
    }
    // Shared by all cases, so a new case only has to set its value.
    s.Save();
    s.Apply();
}

engine::SceneObject* AccessibilitySettingsBehaviour::RowObject(const char* name) const {
    return object().FindChild(name);
}

void AccessibilitySettingsBehaviour::OnCreate() {
    // The listener holds a handle, not this, because the button could outlive the component. Step
    // is static and needs no section; only the redraw is skipped when the handle is empty.
    const engine::Handle<AccessibilitySettingsBehaviour> self(this);
    std::vector<engine::Button*> buttons;
    for (const Row& row : ROWS) {
        engine::Button* button = ValueButton(RowObject(row.name));
        if (!button) continue;
        buttons.push_back(button);
        button->onClick.AddListener([self, setting = row.setting] {
            Step(setting);
            if (AccessibilitySettingsBehaviour* section = self.get()) section->ShowValues();
        });
    }
    FrontendHelpers::AddClickSound(world(), buttons, "AccessibilitySettingsBehaviour.OnCreate()");
    // Fills the labels at once, so they don't wait for a press or a language change.
    ShowValues();
}

void AccessibilitySettingsBehaviour::ShowValues() {
    LocaManager* texts = AppContext::LocaManager.get();
    // Remembered for OnUpdate's comparison. Without a text manager it is empty and the labels show
    // bare ids; once a manager gives a non-empty "on" text, the comparison differs and the labels
    // are redrawn.
    _shownOn = texts ? texts->Get(ON) : std::string();
    for (const Row& row : ROWS) {
        engine::Button* button = ValueButton(RowObject(row.name));
        engine::SceneObject* label = button ? button->object().FindChild("Label") : nullptr;
        engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!text) continue;
        const std::string id = ValueLocaId(row.setting);
        text->SetText(texts ? texts->Get(id) : id);
    }
}

void AccessibilitySettingsBehaviour::OnUpdate() {
    // The language changes in place on these screens: the values follow it.
    if (AppContext::LocaManager && AppContext::LocaManager->Get(ON) != _shownOn) ShowValues();
}

// The buttons are looked up by name again, since OnCreate keeps no pointers to them.
void AccessibilitySettingsBehaviour::OnDestroy() {
    for (const Row& row : ROWS) {
        if (engine::Button* button = ValueButton(RowObject(row.name))) button->onClick.RemoveAllListeners();
    }
}

}  // namespace yandrel
