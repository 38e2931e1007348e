// The paused menu's button that opens the history of what was said (HistoryWindowBehaviour)
// over the menu, on the level the menu belongs to.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class HistoryWindowBehaviour;

class HistoryButtonBehaviour : public engine::Component {
public:
    HistoryWindowBehaviour* Shown() const { return _window.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Open();

    engine::Handle<HistoryWindowBehaviour> _window;
};

}  // namespace yandrel
