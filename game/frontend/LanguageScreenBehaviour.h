// The first-start language screen. A player who chose a language before passes on at once
// to the consent screen, with the text tables loaded in that language; everyone else picks
// one of the flags (FlagBehaviour), which moves on by itself.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class LanguageScreenBehaviour : public engine::Component {
protected:
    void OnCreate() override;

private:
    void NavigateToGdpr();
};

}  // namespace yandrel
