#include "engine/physics/Rigidbody.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(engine::Rigidbody)
