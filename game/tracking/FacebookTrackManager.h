// Reports app activation to Facebook at start and at every resume.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class FacebookTrackManager : public engine::Component {
public:
    FacebookTrackManager() = default;
};

}  // namespace yandrel
