// Moves its object along paths on the walkable area towards a destination, by game time in the
// Navigation phase. Setting a destination moves it to the nearest walkable point, which is
// what reading it returns; the agent speeds up by `acceleration`, brakes in time and comes to
// rest exactly on the destination (at ground height plus baseOffset), with no overshoot.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/Registry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
    YANDREL_REFLECT
public:
    float speed = 3.5f;           // units per second
    float acceleration = 8.0f;    // units per second squared; 0 or less reaches speed at once
    float angularSpeed = 120.0f;  // degrees per second of turning towards the way ahead
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // height of the object above the ground it walks on
    bool updateRotation = true;
    // Brakes to a halt on the current path and waits there while set.
    bool isStopped = false;

    const glm::vec3& destination() const { return destination_; }
    // Moves the point to the nearest walkable (and reachable) point and plans the way there.
    // Without a walkable area the point is kept as given and the agent does not move.
    bool SetDestination(const glm::vec3& target);
    // Jumps to the walkable point nearest `position` and drops the path.
    bool Warp(const glm::vec3& position);
    void ResetPath();

    bool hasPath() const { return hasPath_; }
    NavPathStatus pathStatus() const { return status_; }
    float remainingDistance() const;
    const glm::vec3& velocity() const { return velocity_; }
    // Where the agent's simulation has put it (on the ground, before baseOffset).
    const glm::vec3& nextPosition() const { return position_; }
    // The path's corners, from the start point to the destination.
    const std::vector<glm::vec3>& corners() const { return corners_; }
    NavMeshSurface* surface() const;

    // One step of movement; the navigation world calls it every frame.
    void Simulate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    void SyncFromTransform();
    void WriteTransform(const glm::vec3& heading, float deltaTime);
    NavMeshSurface* ResolveSurface();

    glm::vec3 position_{0.0f};
    glm::vec3 lastWritten_{0.0f};
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    std::vector<glm::vec3> corners_;
    size_t nextCorner_ = 0;
    bool hasPath_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    Handle<NavMeshSurface> surface_;
    int registryIndex_ = -1;
};

}  // namespace engine
