// Accepts a decision: marks its node accepted, appends its id to the accepted list and
// announces it with OnDecisionAccept (the decision point's next-level trigger moves the story
// on; the tutorial's decision element completes its step).
#pragma once

#include "game/core/ICommand.h"

namespace yandrel {

class DecisionNodeModel;

class AcceptDecisionCommand : public ICommand {
public:
    explicit AcceptDecisionCommand(DecisionNodeModel& decisionNodeModel)
        : _decisionNodeModel(decisionNodeModel) {}
    void Execute() override;

private:
    DecisionNodeModel& _decisionNodeModel;
};

}  // namespace yandrel
