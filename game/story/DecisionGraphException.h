// A fault in the story files (missing file, not JSON, a missing list, a repeated id, a link
// to an unknown id). The message names the file and the offending id or key.
#pragma once

#include <stdexcept>

namespace yandrel {

class DecisionGraphException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace yandrel
