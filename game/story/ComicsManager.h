// Queues the comics that come before a level screen.
#pragma once

namespace yandrel {

class ComicsManager {
public:
    ComicsManager() = default;
};

}  // namespace yandrel
