// Enlarges a collider of kind T by a ratio and returns the same collider.
#pragma once

namespace yandrel {

template <class T>
class IScaler {
public:
    virtual ~IScaler() = default;
    virtual T& ScaleUp(T& collider, float scaleRatio) = 0;
};

}  // namespace yandrel
