// The in-game screen that shows a comics; the slideshow player beside it does the showing.
#pragma once

#include "game/story/IngameScreenBehaviour.h"

namespace yandrel {

class ComicsScreenBehaviour : public IngameScreenBehaviour {};

}  // namespace yandrel
