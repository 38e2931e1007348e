#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::vector<PhysicsWorld*>& Installed() {
    static std::vector<PhysicsWorld*> list;
    return list;
}

uint64_t KeyOf(const Collider& c) {
    const HandleId id = c.handleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    Installed().push_back(this);
    // Colliders that were enabled before physics was installed join now.
    world.ForEachObject([this](SceneObject& o) {
        for (const auto& c : o.components()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            if (collider && collider->IsActiveAndEnabled()) Register(*collider);
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) c->registryIndex_ = -1;
    auto& list = Installed();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = For(world)) return *existing;
    // The hook owns the physics world, so it lives exactly as long as the World's hooks: past
    // the teardown of the last scene, whose colliders still unregister.
    std::shared_ptr<PhysicsWorld> owned(new PhysicsWorld(world));
    PhysicsWorld& physics = *owned;
    world.AddPhaseHook(FramePhase::Physics, [owned] { owned->StepTriggers(); });
    return physics;
}

PhysicsWorld* PhysicsWorld::For(const World& world) {
    for (PhysicsWorld* p : Installed()) {
        if (&p->world_ == &world) return p;
    }
    return nullptr;
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::Register(Collider& collider) {
    if (collider.registryIndex_ >= 0) return;
    collider.registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    const int index = collider.registryIndex_;
    if (index < 0) return;
    Collider* last = colliders_.back();
    colliders_[index] = last;
    last->registryIndex_ = index;
    colliders_.pop_back();
    collider.registryIndex_ = -1;

    // End its overlaps now, while the collider still exists for the leave events. Handlers may
    // disable further colliders, so the ended contacts are taken out before any is delivered.
    const uint64_t key = KeyOf(collider);
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->a == key || it->b == key) {
            ended.push_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Contact& c : ended) DeliverExit(c);
}

bool PhysicsWorld::Eligible(const Collider& collider, uint32_t layerMask) const {
    const SceneObject& o = collider.object();
    if (((layerMask >> o.layer()) & 1u) == 0) return false;
    return !o.IsPendingDestroy();
}

// ---------------------------------------------------------------- rays

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
    const float len = glm::length(ray.direction);
    if (!(len > 0.0f)) return false;
    const glm::vec3 dir = ray.direction / len;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (!Eligible(*c, layerMask)) continue;
        float t = 0.0f;
        glm::vec3 normal{0.0f};
        if (!geometry::RayShape(ray.origin, dir, c->ComputeWorldShape(), t, normal)) continue;
        // Ties keep the first found; strictly nearer hits replace it.
        if (t > best || (found && t == best)) continue;
        best = t;
        found = true;
        hit.collider = c;
        hit.object = &c->object();
        hit.distance = t;
        hit.normal = normal;
        hit.point = ray.origin + dir * t;
    }
    return found;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                             uint32_t layerMask) const {
    hits.clear();
    const float len = glm::length(ray.direction);
    if (!(len > 0.0f)) return 0;
    const glm::vec3 dir = ray.direction / len;
    for (Collider* c : colliders_) {
        if (!Eligible(*c, layerMask)) continue;
        RaycastHit h;
        if (!geometry::RayShape(ray.origin, dir, c->ComputeWorldShape(), h.distance, h.normal)) continue;
        if (h.distance > maxDistance) continue;
        h.collider = c;
        h.object = &c->object();
        h.point = ray.origin + dir * h.distance;
        hits.push_back(h);
    }
    // Insertion sort: stable, in place, and the lists are short.
    for (size_t i = 1; i < hits.size(); ++i) {
        const RaycastHit h = hits[i];
        size_t k = i;
        for (; k > 0 && hits[k - 1].distance > h.distance; --k) hits[k] = hits[k - 1];
        hits[k] = h;
    }
    return static_cast<int>(hits.size());
}

// ---------------------------------------------------------------- triggers

PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t a, uint64_t b) {
    Contact probe;
    probe.a = a;
    probe.b = b;
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), probe);
    return it != contacts_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void PhysicsWorld::DeliverExit(const Contact& contact) {
    Collider* a = contact.colliderA.get();
    Collider* b = contact.colliderB.get();
    if (!a || !b) return;
    if (contact.toldA) world_.SendTriggerExit(a->object(), *b);
    // The first delivery may have destroyed nothing (destruction waits for the frame's end),
    // but read the handles again all the same.
    a = contact.colliderA.get();
    b = contact.colliderB.get();
    if (a && b && contact.toldB) world_.SendTriggerExit(b->object(), *a);
}

void PhysicsWorld::StepTriggers() {
    entries_.clear();
    triggers_.clear();
    for (Collider* c : colliders_) {
        if (!Eligible(*c, Physics::AllLayers)) continue;
        Entry e;
        e.collider = c;
        e.object = &c->object();
        e.body = c->attachedRigidbody();
        e.key = KeyOf(*c);
        e.shape = c->ComputeWorldShape();
        e.bounds = e.shape.Bounds();
        e.trigger = c->isTrigger;
        if (e.trigger) triggers_.push_back(static_cast<int>(entries_.size()));
        entries_.push_back(e);
    }

    found_.clear();
    for (const int ti : triggers_) {
        const Entry& t = entries_[ti];
        for (int j = 0; j < static_cast<int>(entries_.size()); ++j) {
            const Entry& o = entries_[j];
            if (j == ti || (o.trigger && j < ti)) continue;  // a trigger pair is seen once
            if (o.object == t.object) continue;
            if (!t.body && !o.body) continue;
            if (t.body && t.body == o.body) continue;
            if (!t.bounds.Overlaps(o.bounds) || !geometry::Overlap(t.shape, o.shape)) continue;
            Contact c;
            const bool tFirst = t.key < o.key;
            c.a = tFirst ? t.key : o.key;
            c.b = tFirst ? o.key : t.key;
            c.colliderA = t.collider;
            c.colliderB = o.collider;
            found_.push_back(c);
        }
    }
    std::sort(found_.begin(), found_.end());

    // Merge the sorted lists: pairs only in the old list ended, pairs only in the new began.
    next_.clear();
    events_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            events_.push_back(Event{contacts_[i++], false});
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            next_.push_back(found_[j]);
            events_.push_back(Event{found_[j++], true});
        } else {
            next_.push_back(contacts_[i++]);
            ++j;
        }
    }
    contacts_.swap(next_);

    // Leaves first, then enters. Handlers may disable colliders, which ends their contacts at
    // once; so every enter is checked against the live contact list before each side hears of it.
    for (size_t k = 0; k < events_.size(); ++k) {
        if (!events_[k].enter) DeliverExit(events_[k].contact);
    }
    for (size_t k = 0; k < events_.size(); ++k) {
        const Event ev = events_[k];
        if (!ev.enter) continue;
        Contact* c = FindContact(ev.contact.a, ev.contact.b);
        if (!c) continue;
        Collider* a = c->colliderA.get();
        Collider* b = c->colliderB.get();
        if (!a || !b) continue;
        c->toldA = true;
        world_.SendTriggerEnter(a->object(), *b);
        c = FindContact(ev.contact.a, ev.contact.b);
        if (!c) continue;
        a = c->colliderA.get();
        b = c->colliderB.get();
        if (!a || !b) continue;
        c->toldB = true;
        world_.SendTriggerEnter(b->object(), *a);
    }
}

}  // namespace engine
