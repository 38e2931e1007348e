// A decision point of a level: its decision id, and before its first frame its node of the
// decision graph and its next-level trigger's next screens (the level and the comics that
// follow the decision). Its interaction (range, explored look, the tap that opens the
// decision window) arrives with the interaction work.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace yandrel {

class DecisionNodeModel;

class DecisionNodeBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    DecisionNodeModel* Model = nullptr;
    const std::string& Id() const { return _id; }

    // "L" followed by the level id without its first character, whatever that character is.
    static std::string CapitaliseFirstLetter(const std::string& levelName);

protected:
    void OnStart() override;

private:
    std::string _id;
};

}  // namespace yandrel
