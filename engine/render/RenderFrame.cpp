/*
 * Turns the enabled cameras and the active scene objects into one list of draws, grouped by
 * camera. CollectWorldDraws orders the cameras by depth, fills a CameraPass for each and walks the
 * scenes with a Collector, which appends to the shared frame.draws. A pass knows its own draws
 * only as a start index and a count, so passes have to be collected one after another. Nothing
 * here empties the frame: passes and draws already in it stay in front of the new ones.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace engine {
namespace {

// Scratch list of cameras sorted by depth; keeps its capacity between frames.
std::vector<Camera*>& SortedCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Holds references to the frame and the pass, so it must not outlive either; the view matrix is a
// copy.
struct Collector {
    RenderFrame& frame;
    const CameraPass& pass;
    glm::mat4 view;

    void AddMesh(const MeshRenderer& r) {
        const glm::mat4& model = r.transform().localToWorld();
        const auto& materials = r.materials();
        // Distance in front of the camera, measured at the object's origin: a view-space z of -5
        // gives 5.
        const float depth = -(view * model[3]).z;
        if (materials.empty()) {
            MeshDraw d;
            d.mesh = r.mesh();
            d.model = model;
            d.color = Color{1.0f, 0.0f, 1.0f, 1.0f};  // a missing material shows up at once
            d.viewDepth = depth;
            frame.draws.push_back(d);
            return;
        }
        // A null slot still draws the mesh, with the default colour and no texture.
        for (const auto& m : materials) {
            MeshDraw d;
            d.mesh = r.mesh();
            d.model = model;
            d.viewDepth = depth;
            if (m) {
                d.color = m->color;
                if (m->texture && m->texture->texture) {
                    d.texture = m->texture->texture.get();
                    d.uvRect = m->texture->uvRect;
                }
            }
            // The material colour's alpha alone decides this; the alpha of the texture is not
            // looked at.
            d.transparent = d.color.a < 0.999f;
            frame.draws.push_back(d);
        }
    }

    void AddSprite(const SpriteRenderer& r) {
        const auto& sprite = r.sprite();
        if (!sprite || !sprite->texture) return;
        const glm::vec2 size = sprite->worldSize();
        // Moves the quad so that the pivot lands on the object's origin: pivot (0.5, 0) and size 2
        // x 1 give an offset of (0, 0.5), which puts the bottom edge there.
        const glm::vec2 offset = (glm::vec2(0.5f) - sprite->pivot) * size;
        // The quad faces -z, towards a camera looking along +z.
        const glm::mat4 local =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f)), glm::vec3(size, 1.0f));
        MeshDraw d;
        d.mesh = PrimitiveMesh::Quad;
        d.model = r.transform().localToWorld() * local;
        d.color = r.color();
        d.texture = sprite->texture.get();
        d.uvRect = sprite->uvRect;
        d.lit = false;
        d.transparent = true;
        // The sorting order shifts only the sort key, not the position: at distance 5, order 10
        // sorts as 4.99 and is drawn after order 0. The depth test still uses the real place.
        d.viewDepth = -(view * d.model[3]).z - 0.001f * static_cast<float>(r.sortingOrder());
        frame.draws.push_back(d);
    }

    // Goes depth first, parents before children. An inactive or dying object ends the walk for its
    // whole subtree.
    void Walk(const SceneObject& o) {
        if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
        for (const auto& c : o.components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                AddMesh(*mr);
            } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                AddSprite(*sr);
            }
        }
        for (const auto& child : o.children()) Walk(*child);
    }
};

int DitherSize(DitherPattern p) {
    switch (p) {
        case DitherPattern::Bayer2:
            return 2;
        case DitherPattern::Bayer8:
            return 8;
        default:
            return 4;
    }
}

}  // namespace

void CollectWorldDraws(const World& world, RenderFrame& frame) {
    auto& cameras = SortedCameras();
    // Sorting works on this copy, so the order of Camera::AllEnabled stays as it is.
    cameras.assign(Camera::AllEnabled().begin(), Camera::AllEnabled().end());
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < cameras.size(); ++i) {
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    }

    const DirectionalLight* light = DirectionalLight::Active();
    bool first = true;
    for (Camera* camera : cameras) {
        // A skipped camera does not use up `first`, so the next living one clears the frame
        // instead.
        if (camera->IsPendingDestroy() || camera->object().IsPendingDestroy()) continue;
        CameraPass pass;
        pass.camera = camera;
        pass.target = camera->targetSize();
        pass.shown = camera->pixelSize();
        // The camera's projection spans its exact grid; the target, rounded up, holds the grid
        // from its bottom-left corner, so clip space is narrowed to the grid's share of it.
        const glm::vec2 share = pass.shown / glm::vec2(pass.target);
        // With a share of 0.75, clip x from -1..1 becomes -1..0.5: the left edge stays and the
        // right one moves in. The offsets sit in the last column, so they are multiplied by w and
        // still hold after the perspective divide.
        glm::mat4 fit(1.0f);
        fit[0][0] = share.x;
        fit[1][1] = share.y;
        fit[3][0] = share.x - 1.0f;
        fit[3][1] = share.y - 1.0f;
        pass.viewProjection = fit * camera->viewProjectionMatrix();
        pass.clear = first;
        pass.background = camera->backgroundColor;
        if (light) {
            pass.lightDirection = light->transform().forward();
            pass.lightColor = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                                    light->color.b * light->intensity, 1.0f};
            pass.ambient = light->ambient;
        } else {
            // Without a light, white ambient and black light multiply a lit colour by one, so it
            // shows unchanged.
            pass.lightColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
            pass.ambient = Color{1.0f, 1.0f, 1.0f, 1.0f};
        }
        if (const Stylizer* s = camera->stylizer()) {
            pass.pixelate = camera->pixelating();
            pass.dither = s->dither && !s->palette.empty();
            pass.ditherSize = DitherSize(s->ditherPattern);
            pass.ditherSpread = s->ditherSpread;
            // Entries beyond MAX_PALETTE are dropped, which keeps the loop below inside the fixed
            // array.
            pass.paletteSize = static_cast<int>(std::min<size_t>(s->palette.size(), CameraPass::MAX_PALETTE));
            for (int i = 0; i < pass.paletteSize; ++i) {
                const Color& c = s->palette[static_cast<size_t>(i)];
                pass.palette[static_cast<size_t>(i)] = {c.r, c.g, c.b, 1.0f};
            }
        }
        if (first) frame.clearColor = camera->backgroundColor;
        first = false;
        // An index stays valid while frame.draws grows; an iterator or pointer might not.
        pass.firstDraw = frame.draws.size();
        Collector collector{frame, pass, camera->viewMatrix()};
        for (const auto& scene : world.scenes()) {
            for (const auto& root : scene->roots()) collector.Walk(*root);
        }
        pass.drawCount = frame.draws.size() - pass.firstDraw;
        // Opaque draws first, then see-through ones from far to near.
        auto begin = frame.draws.begin() + static_cast<std::ptrdiff_t>(pass.firstDraw);
        // The partition may reorder the opaque draws, whose visibility the depth buffer settles.
        // Starting at firstDraw leaves the ranges of earlier passes alone.
        auto mid = std::partition(begin, frame.draws.end(), [](const MeshDraw& d) { return !d.transparent; });
        std::sort(mid, frame.draws.end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
        // The pass is copied into the frame here, so its fields must be final by now, drawCount
        // included.
        frame.passes.push_back(pass);
    }
}

}  // namespace engine
