#include "game/story/DecisionTreeDefinition.h"

#include "game/story/UnknownDecisionNodeIdException.h"

namespace yandrel {

DecisionNodeModel& DecisionTreeDefinition::Get(const std::string& id) const {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) {
        throw UnknownDecisionNodeIdException("DecisionTreeModel.Get(): Unknown id provided (" + id + ")");
    }
    return *it->second;
}

}  // namespace yandrel
