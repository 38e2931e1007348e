// Hides the level's tap marker; does nothing when the scene has no marker.
#pragma once

#include "game/core/ICommand.h"

namespace yandrel {

class DisableTapCommand : public ICommand {
public:
    void Execute() override;
};

}  // namespace yandrel
