/*
 * Puts the text of a text id into the text view on the same scene object. The start-up, SetLocaId
 * and ShowAgain routes all end in Apply, which needs both a view and the app's LocaManager and
 * otherwise logs and changes nothing.
 */
#include "game/loca/LocaBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/loca/LocaManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::LocaBehaviour, YFIELD(_locaId))

namespace yandrel {

void LocaBehaviour::SetLocaId(const std::string& locaId) {
    Apply(locaId);
}

void LocaBehaviour::ShowAgain() {
    if (!_shownLocaId.empty()) Apply(_shownLocaId);
}

std::string LocaBehaviour::ShownText() const {
    const engine::Text* textView = object().GetComponent<engine::Text>();
    return textView ? textView->text() : std::string();
}

void LocaBehaviour::OnStart() {
    // An authored id replaces whatever SetLocaId showed before OnStart ran.
    if (IsLocaIdFilledManually()) Apply(_locaId);
}

void LocaBehaviour::Apply(const std::string& locaId) {
    engine::Text* textView = object().GetComponent<engine::Text>();
    if (!textView) {
        engine::Log::Error("LocaBehaviour.Apply(): " + Describe() + " has no text view to show " + locaId);
        return;
    }
    LocaManager* loca = AppContext::LocaManager.get();
    if (!loca) {
        // Only a scene started without the Init scene gets here.
        engine::Log::Error("LocaBehaviour.Apply(): there is no text lookup yet; " + Describe() +
                           " cannot show " + locaId);
        return;
    }
    // Recorded only past both checks, so after a failed call ShowAgain still repeats the earlier
    // id.
    _shownLocaId = locaId;
    textView->SetText(loca->Get(locaId));
}

}  // namespace yandrel
