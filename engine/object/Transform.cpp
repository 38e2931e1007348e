/*
 * Stores each node's placement relative to its parent and derives world values on demand. Setters
 * change the local part and mark the subtree dirty; localToWorld() rebuilds the cached matrix when
 * it is next read. World setters convert into the parent's space first and then go through the
 * local setters.
 */
#include "engine/object/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/SceneObject.h"

namespace engine {

// The early return relies on a rule: a clean transform has only clean ancestors. localToWorld()
// keeps it by refreshing the parent before clearing its own flag.
void Transform::MarkDirty() {
    if (dirty_) return;  // below a dirty transform everything is dirty already
    dirty_ = true;
    for (const auto& child : owner_.children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalizing keeps rounding errors from building up into scale over repeated rotations.
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    // Applied in the order z, x, y (roll, pitch, yaw), as authoring tools commonly do.
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    SetLocalRotation(qy * qx * qz);
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Read from right to left: a point is scaled, then rotated, then moved.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        const SceneObject* parent = owner_.parent();
        localToWorld_ = parent ? parent->transform().localToWorld() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// The fourth column of the matrix holds the translation.
glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

// Multiplies the quaternions up the parent chain instead of reading the matrix, whose axes also
// carry scale.
glm::quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is approximate when a rotated child
// has an unevenly scaled parent. Parent (2, 1, 1) and local (3, 1, 1) give (6, 1, 1).
glm::vec3 Transform::lossyScale() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    const SceneObject* parent = owner_.parent();
    SetLocalPosition(parent ? parent->transform().InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    const SceneObject* parent = owner_.parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * r : r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // The w of 1 lets the translation take effect.
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

// Applies rotation only, so a direction keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

}  // namespace engine
