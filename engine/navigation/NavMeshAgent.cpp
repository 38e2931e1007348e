/*
 * Walks an object along a planned path, one frame step at a time. SetDestination fills corners_
 * from the surface's mesh, and Simulate then spends each step's distance on those corners and
 * writes the result to the transform. position_ holds the place on the ground, while the transform
 * sits baseOffset above it. lastWritten_ remembers what the transform last held, so a step can
 * tell an outside move from its own and go on from there.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Registration.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"

YANDREL_REGISTER_COMPONENT(engine::NavMeshAgent, YFIELD(speed), YFIELD(acceleration), YFIELD(angularSpeed),
                           YFIELD(radius), YFIELD(height), YFIELD(baseOffset), YFIELD(updateRotation),
                           YFIELD(isStopped))

namespace engine {
namespace {

// Moves closer than this to where the agent last put its object are its own doing.
constexpr float kMovedElsewhere = 1e-4f;

}  // namespace

void NavMeshAgent::OnEnable() {
    position_ = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    lastWritten_ = transform().position();
    // A negative index means not listed, so an agent is added at most once. Without navigation it
    // stays unlisted until the NavigationWorld constructor collects it.
    if (NavigationWorld* navigation = NavigationWorld::For(world()); navigation && registryIndex_ < 0) {
        registryIndex_ = static_cast<int>(navigation->agents_.size());
        navigation->agents_.push_back(this);
    }
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    NavigationWorld* navigation = NavigationWorld::For(world());
    if (!navigation || registryIndex_ < 0) return;
    auto& list = navigation->agents_;
    NavMeshAgent* last = list.back();
    // Removal fills the gap with the last agent: taking A out of [A, B, C] leaves [C, B], with C's
    // index now 0. When this agent is itself the last, both writes hit itself, so its own index
    // may only be cleared afterwards.
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
}

NavMeshSurface* NavMeshAgent::surface() const {
    return surface_.get();
}

NavMeshSurface* NavMeshAgent::ResolveSurface() {
    NavMeshSurface* s = surface_.get();
    if (s && s->IsActiveAndEnabled() && s->mesh().built()) return s;
    const NavigationWorld* navigation = NavigationWorld::For(world());
    s = navigation ? navigation->SurfaceFor(object(), position_) : nullptr;
    surface_ = s;
    return s;
}

void NavMeshAgent::SyncFromTransform() {
    // Someone else moved the object (a warp by hand, a re-parenting): continue from there.
    const glm::vec3 now = transform().position();
    // The corners stay as planned, so a moved agent heads from its new place straight for the next
    // one.
    if (glm::length(now - lastWritten_) > kMovedElsewhere) {
        position_ = now - glm::vec3(0.0f, baseOffset, 0.0f);
        lastWritten_ = now;
    }
}

void NavMeshAgent::WriteTransform(const glm::vec3& heading, float deltaTime) {
    Transform& t = transform();
    t.SetPosition(position_ + glm::vec3(0.0f, baseOffset, 0.0f));
    // Read back rather than reusing the value passed in, since SyncFromTransform compares with
    // what the transform reports.
    lastWritten_ = t.position();
    if (!updateRotation) return;
    const glm::vec2 flat{heading.x, heading.z};
    if (glm::length(flat) <= 1e-6f) return;
    const glm::vec3 forward = t.forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(flat.x, flat.y);
    // The difference is wrapped so the turn goes the short way round: from 170 to -170 degrees it
    // is -340, which becomes 20. At 120 degrees per second, a 0.1 s step then allows 12 of them.
    float turn = wanted - current;
    while (turn > glm::pi<float>()) turn -= 2.0f * glm::pi<float>();
    while (turn < -glm::pi<float>()) turn += 2.0f * glm::pi<float>();
    const float limit = glm::radians(std::max(0.0f, angularSpeed)) * deltaTime;
    const float step = std::clamp(turn, -limit, limit);
    t.SetRotation(glm::angleAxis(current + step, glm::vec3(0, 1, 0)));
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    SyncFromTransform();
    NavMeshSurface* s = ResolveSurface();
    corners_.clear();
    nextCorner_ = 0;
    status_ = s ? s->mesh().FindPath(position_, target, corners_) : NavPathStatus::Invalid;
    if (status_ == NavPathStatus::Invalid) {
        destination_ = target;
        hasPath_ = false;
        return false;
    }
    // The path ends on the snapped destination (or, when it cannot be reached, as near to it
    // as the area allows), which is what the destination reads from now on.
    destination_ = corners_.back();
    // A first corner equal to the start has been reached already and is skipped.
    nextCorner_ = corners_.front() == position_ ? 1 : 0;
    hasPath_ = position_ != destination_;
    if (!hasPath_) currentSpeed_ = 0.0f;
    return true;
}

bool NavMeshAgent::Warp(const glm::vec3& target) {
    // The area is chosen for the new place, not the old one.
    const glm::vec3 was = position_;
    // ResolveSurface searches from position_, so the target goes in before the lookup and comes
    // out again on failure. A failed warp keeps the path.
    position_ = target;
    surface_.reset();
    NavMeshSurface* s = ResolveSurface();
    glm::vec3 snapped;
    if (!s || !s->mesh().SamplePosition(target, snapped)) {
        position_ = was;
        return false;
    }
    position_ = snapped;
    ResetPath();
    destination_ = position_;
    // A zero heading leaves the rotation alone.
    WriteTransform(glm::vec3(0.0f), 0.0f);
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    nextCorner_ = 0;
    hasPath_ = false;
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    float total = 0.0f;
    glm::vec3 from = position_;
    for (size_t i = nextCorner_; i < corners_.size(); ++i) {
        total += glm::length(corners_[i] - from);
        from = corners_[i];
    }
    return total;
}

void NavMeshAgent::Simulate(float deltaTime) {
    // Cleared before the early return, so an agent without a path reports no velocity.
    velocity_ = glm::vec3(0.0f);
    if (!hasPath_ || deltaTime <= 0.0f) return;
    SyncFromTransform();

    const float remaining = remainingDistance();
    const float target = isStopped ? 0.0f : std::max(0.0f, speed);
    if (acceleration <= 0.0f) {
        currentSpeed_ = target;
    } else {
        const float change = acceleration * deltaTime;
        currentSpeed_ = currentSpeed_ < target ? std::min(target, currentSpeed_ + change)
                                               : std::max(target, currentSpeed_ - change);
        // Never faster than what can still be braked away before the end: the agent comes to
        // rest on the destination instead of running past it.
        currentSpeed_ = std::min(currentSpeed_, std::sqrt(2.0f * acceleration * remaining));
    }

    const glm::vec3 start = position_;
    float step = currentSpeed_ * deltaTime;
    // One step may pass several corners, each using up part of it. A corner at distance 0 takes
    // the first branch, so the division never sees a zero d.
    while (step > 0.0f && nextCorner_ < corners_.size()) {
        const glm::vec3& corner = corners_[nextCorner_];
        const float d = glm::length(corner - position_);
        if (step >= d) {
            position_ = corner;
            step -= d;
            ++nextCorner_;
        } else {
            position_ += (corner - position_) * (step / d);
            step = 0.0f;
        }
    }
    if (nextCorner_ >= corners_.size()) {
        position_ = destination_;
        hasPath_ = false;
        currentSpeed_ = 0.0f;
    }
    velocity_ = (position_ - start) / deltaTime;
    WriteTransform(position_ - start, deltaTime);
}

}  // namespace engine
