// Field lists of the story files' records.
#include "engine/content/Registration.h"
#include "game/story/RawDecisionDataContainer.h"
#include "game/story/RawDecisionScreensContainer.h"

// A member is read from JSON only if it is listed here. One left out would keep its default value
// without an error, because keys that match no field are skipped.
YANDREL_REGISTER_RECORD(yandrel::RawDecisionNodeData, YFIELD(Id), YFIELD(ParentDecisions), YFIELD(BlockingDecisions),
                        YFIELD(RequiredDecisions))
YANDREL_REGISTER_RECORD(yandrel::RawDecisionDataContainer, YFIELD(DecisionData))
YANDREL_REGISTER_RECORD(yandrel::RawDecisionScreensData, YFIELD(Id), YFIELD(CurrentLevelScreenId),
                        YFIELD(NextLevelScreenId), YFIELD(NextComicsScreenId))
YANDREL_REGISTER_RECORD(yandrel::RawDecisionScreensContainer, YFIELD(DecisionScreensData))
