/*
 * Registers the Rigidbody component and lists no fields for it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(engine::Rigidbody)
