// Graph editor storage: one link between two nodes' ports. The running game never reads it.
#pragma once

#include <string>

namespace yandrel {

struct NodeLinkData {
    std::string BaseNodeGuid;
    std::string PortName;
    std::string TargetNodeGuid;
};

}  // namespace yandrel
