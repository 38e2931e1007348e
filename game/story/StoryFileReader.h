// A fast reader of the two story files for the shape they are written in: one object holding
// the list of entries, each entry an object of plain texts and lists of plain texts. It reads
// straight into the records, without a JSON document in between, so 10 000 decisions load in a
// few milliseconds and hold little more memory than the records themselves; a screen id may
// also be null (none), as in the shipped screens file. Anything else (escapes, non-ASCII
// letters, other nulls, numbers, unknown or repeated keys, broken JSON) it
// declines, and the caller reads the file with JsonDeserializer, which accepts every JSON the
// files may hold and names each fault exactly.
#pragma once

#include <string_view>

#include "game/story/RawDecisionDataContainer.h"
#include "game/story/RawDecisionScreensContainer.h"

namespace yandrel {

class StoryFileReader {
public:
    // True when the text was read whole into `out`; false leaves `out` to be discarded.
    static bool TryRead(std::string_view json, RawDecisionDataContainer& out);
    static bool TryRead(std::string_view json, RawDecisionScreensContainer& out);
};

}  // namespace yandrel
