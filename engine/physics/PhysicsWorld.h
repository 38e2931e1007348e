// The physics of one World: the colliders that are enabled on active objects, the ray queries
// over them, and the trigger step that runs in the Physics frame phase, after the agents moved.
//
// Trigger rules: a pair reports when at least one side is a trigger and at least one side
// belongs to a body (Rigidbody), never for two colliders of one object or of one body. Enter
// and leave go to the enabled components of both colliders' objects, the trigger's side first
// (of two triggers, the one registered first).
//   - A pair that starts or stops overlapping is reported at the next trigger step.
//   - A collider that is disabled, or whose object is deactivated or destroyed, ends its
//     overlaps at once, inside that disabling step, with leave events to both sides (so the
//     leaving collider still exists when the events are delivered).
//   - An object marked for destruction is skipped from the moment it is marked: the next
//     trigger step reports its overlaps as left.
//   - A collider enabled again while overlapping reports enter at the next step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class World;

class PhysicsWorld {
public:
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // See InstallPhysics in Physics.h.
    static PhysicsWorld& Install(World& world);
    static PhysicsWorld* For(const World& world);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) const;
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                   uint32_t layerMask) const;

    // Finds the overlapping pairs and reports the changes since the last step.
    void StepTriggers();

    // Registered colliders, in no particular order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Pairs that are overlapping as of the last step (and not ended since).
    size_t contactCount() const { return contacts_.size(); }

private:
    friend class Collider;

    explicit PhysicsWorld(World& world);

    struct Entry {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        Rigidbody* body = nullptr;
        uint64_t key = 0;
        WorldShape shape;
        Aabb bounds;
        bool trigger = false;
    };
    struct Contact {
        uint64_t a = 0;  // the smaller key of the two colliders, for lookup
        uint64_t b = 0;
        Handle<Collider> colliderA;  // the side that hears first: the trigger
        Handle<Collider> colliderB;
        bool toldA = false;  // enter delivered to A's object
        bool toldB = false;
        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Event {
        Contact contact;
        bool enter = false;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    bool Eligible(const Collider& collider, uint32_t layerMask) const;
    Contact* FindContact(uint64_t a, uint64_t b);
    void DeliverExit(const Contact& contact);

    World& world_;
    std::vector<Collider*> colliders_;
    std::vector<Contact> contacts_;  // sorted by (a, b)
    // Reused by every step, so a running level does not allocate.
    std::vector<Entry> entries_;
    std::vector<int> triggers_;
    std::vector<Contact> found_;
    std::vector<Contact> next_;
    std::vector<Event> events_;
};

}  // namespace engine
