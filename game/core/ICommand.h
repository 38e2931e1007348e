// A small command object: created with everything it needs, executed at once by its
// creator and dropped. Nothing stores, queues or undoes commands.
#pragma once

namespace yandrel {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

}  // namespace yandrel
