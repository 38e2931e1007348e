// A fault in the text table: not JSON, a wrong shape, a missing sheet or a text missing for
// the language being read. The message names the file, the JSON path and what is wrong.
#pragma once

#include <stdexcept>

namespace yandrel {

class LocaTableException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace yandrel
