// The current level's name and information text at the top of the pause menu, so that the
// goal can be read again at any time, however quickly the level's own text faded. Its
// children "LevelName" and "LevelInfo" are text views with a LocaBehaviour; the name is the
// text "<information text id without _info_text>_name" (loc_lvl_002A_name), and its view
// stays hidden while the text table has no such text.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace yandrel {

class LevelGoalBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnEnable() override;
};

}  // namespace yandrel
