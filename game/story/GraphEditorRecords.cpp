// Field lists of the graph editor's storage types.
#include "engine/content/Registration.h"
#include "game/story/DecisionContainer.h"
#include "game/story/ScreenContainer.h"

// A DecisionContainer consists of lists of the first two records, NodeLinkData and
// DecisionNodeData. A member added to one of these structs needs its own YFIELD entry here to be
// among the registered fields.
YANDREL_REGISTER_RECORD(yandrel::NodeLinkData, YFIELD(BaseNodeGuid), YFIELD(PortName), YFIELD(TargetNodeGuid))
YANDREL_REGISTER_RECORD(yandrel::DecisionNodeData, YFIELD(Guid), YFIELD(DecisionText), YFIELD(Position))
YANDREL_REGISTER_RECORD(yandrel::ScreenNodeData, YFIELD(Guid), YFIELD(ScreenText), YFIELD(Position), YFIELD(Type),
                        YFIELD(PortNames))
YANDREL_REGISTER_DATA_ASSET(yandrel::DecisionContainer, YFIELD(NodeLinks), YFIELD(DecisionNodeData))
YANDREL_REGISTER_DATA_ASSET(yandrel::ScreenContainer, YFIELD(NodeLinks), YFIELD(ScreenNodeData))
