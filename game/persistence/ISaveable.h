#pragma once

namespace yandrel {

// Marks what the saver and loader can store; it has no operations of its own.
class ISaveable {
public:
    virtual ~ISaveable() = default;
};

}  // namespace yandrel
