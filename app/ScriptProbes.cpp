#include "app/ScriptProbes.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/UiQueries.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/player/PlayerBehaviour.h"

namespace yandrel::app {
namespace {

// The window pixel that a tap must hit so that the player control's ray, cast through the
// pointer times the published projection scale, passes through `point`.
std::optional<glm::vec2> WorldToTapPoint(const glm::vec3& point) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const Definitions* definitions = Main::Definitions();
    if (!definitions || definitions->CameraProjectionScaleDefinition <= 0.0f) return engine::WorldToWindowPoint(point);
    const glm::vec3 target = camera->WorldToScreenPoint(point);
    if (target.z < 0.0f) return std::nullopt;
    return glm::vec2(target) / definitions->CameraProjectionScaleDefinition;
}

// The tap ray of the player control through `point` (the ray the game casts for a tap at
// WorldToTapPoint(point)).
std::optional<engine::Ray> TapRayThrough(const engine::Camera& camera, const glm::vec3& point) {
    const glm::vec3 target = camera.WorldToScreenPoint(point);
    if (target.z < 0.0f) return std::nullopt;
    return camera.ScreenPointToRay(glm::vec2(target));
}

// The world box round the enabled, solid colliders of an object and its active descendants.
std::optional<engine::Aabb> ColliderBounds(const engine::SceneObject& o, std::vector<engine::Collider*>& colliders) {
    colliders.clear();
    o.GetComponentsInChildren<engine::Collider>(colliders);
    std::optional<engine::Aabb> box;
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger || !c->IsActiveAndEnabled()) continue;
        const engine::Aabb b = c->bounds();
        if (!box) {
            box = b;
        } else {
            box->min = glm::min(box->min, b.min);
            box->max = glm::max(box->max, b.max);
        }
    }
    return box;
}

engine::NavMeshAgent* PlayerAgent(engine::World& world) {
    PlayerBehaviour* player = world.FindFirst<PlayerBehaviour>();
    return player ? player->object().GetComponent<engine::NavMeshAgent>() : nullptr;
}

// walkto: of the walkable points from which the player's detector (its trigger sphere) would
// overlap a collider of the object with half a metre to spare, one whose tap lands on the
// ground there and to which the player has a whole path, the nearest to the player.
std::optional<glm::vec3> ReachPointOf(engine::World& world, const engine::SceneObject& o, std::string& why) {
    std::vector<engine::Collider*> colliders;
    const std::optional<engine::Aabb> box = ColliderBounds(o, colliders);
    const engine::Camera* camera = engine::Camera::main();
    engine::NavMeshAgent* agent = PlayerAgent(world);
    if (!box) return why = "it has no solid collider", std::nullopt;
    if (!camera || !agent) return why = "there is no camera or player", std::nullopt;
    engine::NavMeshSurface* surface = agent->surface();
    if (!surface) return why = "the player stands on no walkable ground", std::nullopt;
    std::vector<engine::SphereCollider*> spheres;
    agent->object().GetComponentsInChildren<engine::SphereCollider>(spheres);
    const auto detector = std::find_if(spheres.begin(), spheres.end(), [](auto* s) { return s->isTrigger; });
    if (detector == spheres.end()) return why = "the player has no detector sphere", std::nullopt;
    const engine::WorldShape sphere = (*detector)->ComputeWorldShape();
    const glm::vec3 offset = sphere.capsule.a - agent->nextPosition();
    const float reach = sphere.capsule.radius - 0.5f;
    if (reach <= 0.0f) return why = "the player's detector is too small", std::nullopt;
    const auto inReach = [&](const glm::vec3& p) {
        const engine::Capsule probe{p + offset, p + offset, reach};
        for (const engine::Collider* c : colliders) {
            if (c->isTrigger || !c->IsActiveAndEnabled()) continue;
            engine::WorldShape shape;
            shape.kind = engine::WorldShape::Kind::Capsule;
            shape.capsule = probe;
            if (engine::geometry::Overlap(shape, c->ComputeWorldShape())) return true;
        }
        return false;
    };
    struct Candidate {
        glm::vec3 point;
        float fromPlayer;
    };
    std::vector<Candidate> candidates;
    constexpr float kStep = 0.1f;
    for (float x = box->min.x - reach; x <= box->max.x + reach; x += kStep) {
        for (float z = box->min.z - reach; z <= box->max.z + reach; z += kStep) {
            const glm::vec3 p{x, 0.0f, z};
            glm::vec3 on;
            if (!surface->mesh().SamplePosition(p, on) || glm::distance(on, p) > 0.01f || !inReach(p)) continue;
            const std::optional<engine::Ray> ray = TapRayThrough(*camera, p);
            engine::RaycastHit hit;
            if (!ray || !engine::Physics::Raycast(world, *ray, hit) || !hit.object) continue;
            const int layer = hit.object->layer();
            if ((layer != ToInt(PhysicsLayerIndex::Default) && layer != ToInt(PhysicsLayerIndex::TutorialFloor)) ||
                glm::distance(glm::vec3(hit.point.x, 0.0f, hit.point.z), p) > 0.05f)
                continue;
            candidates.push_back({p, glm::distance(p, agent->nextPosition())});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.fromPlayer < b.fromPlayer; });
    std::vector<glm::vec3> corners;
    for (const Candidate& c : candidates) {
        corners.clear();
        if (surface->mesh().FindPath(agent->nextPosition(), c.point, corners) == engine::NavPathStatus::Complete)
            return c.point;
    }
    why = "no walkable point in the player's reach of it can be tapped and walked to";
    return std::nullopt;
}

// tapobject: the centre of the object's colliders, or else the first of a few points inside
// them, whose tap ray meets one of the object's colliders first.
std::optional<glm::vec2> ObjectTapPoint(const engine::SceneObject& o, std::string& why) {
    std::vector<engine::Collider*> colliders;
    const std::optional<engine::Aabb> box = ColliderBounds(o, colliders);
    const engine::Camera* camera = engine::Camera::main();
    if (!box) return why = "it has no solid collider", std::nullopt;
    if (!camera) return why = "there is no main camera", std::nullopt;
    for (const float fy : {0.5f, 0.75f, 0.25f}) {
        for (const float fx : {0.5f, 0.3f, 0.7f}) {
            for (const float fz : {0.5f, 0.3f, 0.7f}) {
                const glm::vec3 p = box->min + (box->max - box->min) * glm::vec3(fx, fy, fz);
                const std::optional<engine::Ray> ray = TapRayThrough(*camera, p);
                engine::RaycastHit hit;
                if (!ray || !engine::Physics::Raycast(camera->world(), *ray, hit)) continue;
                if (std::find(colliders.begin(), colliders.end(), hit.collider) == colliders.end()) continue;
                if (std::optional<glm::vec2> point = WorldToTapPoint(p)) return point;
            }
        }
    }
    why = "something else stands in front of it";
    return std::nullopt;
}

std::optional<bool> PlayerWalking(engine::World& world) {
    const engine::NavMeshAgent* agent = PlayerAgent(world);
    if (!agent) return std::nullopt;
    return (agent->hasPath() && agent->remainingDistance() > 0.01f) || glm::length(agent->velocity()) > 0.01f;
}

// What print adds about an object: its navigation agent, mesh renderer, animator, picture and
// audio source.
std::string DetailsOf(const engine::SceneObject& o) {
    std::string line;
    if (const auto* agent = o.GetComponent<engine::NavMeshAgent>()) {
        line += " speed=" + FormatPrintNumber(agent->speed) +
                " destination=" + FormatPrintPosition(agent->destination());
    }
    if (const auto* renderer = o.GetComponent<engine::MeshRenderer>())
        line += std::string(" renderer=") + (renderer->IsActiveAndEnabled() ? "on" : "off");
    if (const auto* animator = o.GetComponent<engine::Animator>()) {
        if (animator->IsActiveAndEnabled()) line += " state=" + std::string(animator->GetCurrentAnimatorStateInfo().name);
    }
    if (const auto* image = o.GetComponent<engine::Image>()) {
        if (image->sprite()) line += " sprite=" + image->sprite().name();
    }
    // The text as the player's reading settings show it.
    if (const auto* text = o.GetComponent<engine::Text>()) {
        if (const engine::Font* font = text->font())
            line += " font=" + font->name() + " size=" + FormatPrintNumber(text->shownFontSize());
    }
    if (const auto* source = o.GetComponent<engine::AudioSource>()) {
        line += " volume=" + FormatPrintNumber(source->volume());
        if (source->clip()) line += " clip=" + source->clip().name();
    }
    return line;
}

// The layout report with the game's own fallback: the text a view shows for an id that the
// text tables lack.
std::vector<std::string> LayoutProblems(const engine::World& world, const engine::FramePixels* scene) {
    engine::LayoutReportOptions options;
    // The player asked for high contrast: every text is held to the stricter figure.
    if (engine::TextStyle::Current().highContrast) options.minimumContrast = 7.0f;
    options.fallbackTexts = {"Invalid locaId"};
    options.scene = scene;
    std::vector<std::string> lines;
    for (const engine::LayoutProblem& p : engine::LayoutReport::Check(world, options))
        lines.push_back(p.path + ": " + p.message);
    return lines;
}

}  // namespace

ScriptServices GameScriptServices(engine::World& world) {
    ScriptServices services;
    services.textOf = [](const engine::SceneObject& o) { return engine::UiTextOf(o); };
    services.clickPoint = [](const engine::SceneObject& o) { return engine::UiClickPoint(o); };
    services.worldToTapPoint = &WorldToTapPoint;
    services.detailsOf = &DetailsOf;
    services.layoutProblems = [&world](const engine::FramePixels* scene) { return LayoutProblems(world, scene); };
    services.reachPointOf = [&world](const engine::SceneObject& o, std::string& why) {
        return ReachPointOf(world, o, why);
    };
    services.objectTapPoint = &ObjectTapPoint;
    services.playerWalking = [&world] { return PlayerWalking(world); };
    return services;
}

}  // namespace yandrel::app
