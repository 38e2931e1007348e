// A builder of one value.
#pragma once

namespace yandrel {

template <class T>
class IBuilder {
public:
    virtual ~IBuilder() = default;
    virtual T Build() = 0;
};

}  // namespace yandrel
