/*
 * Keeps the list of enabled cameras and does the maths between world space and target pixels.
 * Enabling and disabling a camera edits the shared list that main() and AllEnabled() read. Sizes
 * flow from the screen or its override through the stylizer's pixel scale into pixelSize(), which
 * the aspect, the projection and the point conversions all use, so a pixelated camera stays
 * consistent with its own grid.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/Application.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_ENUM(engine::DitherPattern, {"Bayer2", 0}, {"Bayer4", 1}, {"Bayer8", 2})
YANDREL_REGISTER_COMPONENT(engine::Stylizer, YFIELD(pixelate), YFIELD(pixelScale), YFIELD(dither),
                           YFIELD(palette), YFIELD(ditherPattern), YFIELD(ditherSpread))
YANDREL_REGISTER_COMPONENT(engine::Camera, YFIELD(orthographic), YFIELD(orthographicSize),
                           YFIELD(minVisibleWidth), YFIELD(fieldOfView), YFIELD(nearClipPlane),
                           YFIELD(farClipPlane), YFIELD(depth), YFIELD(backgroundColor), YFIELD(isMain))

namespace engine {
namespace {

// Non-owning pointers, built on first use; an entry stays valid only because OnDisable takes it
// out.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

// With several cameras marked main, the one enabled first wins.
Camera* Camera::main() {
    for (Camera* c : Cameras()) {
        if (c->isMain && !c->IsPendingDestroy() && !c->object().IsPendingDestroy()) return c;
    }
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while looping over it
// invalidates the iterators. Cameras waiting to be destroyed may still be in it.
const std::vector<Camera*>& Camera::AllEnabled() {
    return Cameras();
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = Cameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

glm::ivec2 Camera::screenSize() const {
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    // At least 1 x 1, so aspect() never divides by zero.
    return glm::max(Application::ScreenSize(), glm::ivec2(1));
}

const Stylizer* Camera::stylizer() const {
    const Stylizer* s = object().GetComponent<Stylizer>();
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

bool Camera::pixelating() const {
    const Stylizer* s = stylizer();
    return s && s->pixelate && s->pixelScale > 0.0f;
}

glm::vec2 Camera::pixelSize() const {
    const glm::vec2 screen(screenSize());
    if (!pixelating()) return screen;
    // A scale above 1 counts as 1: the target is never larger than the screen.
    const float scale = std::min(stylizer()->pixelScale, 1.0f);
    return glm::max(screen * scale, glm::vec2(1.0f));
}

glm::ivec2 Camera::targetSize() const {
    // A grid that is whole but for a float's rounding (640 x 0.3) gets no extra column.
    return glm::max(glm::ivec2(glm::ceil(pixelSize() - 1.0f / 1024.0f)), glm::ivec2(1));
}

glm::vec2 Camera::targetToWindowScale() const {
    return glm::vec2(screenSize()) / pixelSize();
}

float Camera::aspect() const {
    const glm::vec2 size = pixelSize();
    return size.x / size.y;
}

float Camera::effectiveOrthographicSize() const {
    if (minVisibleWidth <= 0.0f) return orthographicSize;
    // Half the width is half the height times the aspect. With size 5, width 10 and aspect 0.5
    // this gives max(5, 10), so 20 units show in height and exactly 10 in width.
    return std::max(orthographicSize, minVisibleWidth * 0.5f / aspect());
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along +z of its object; the projections look along -z, hence the flip.
    const Transform& t = transform();
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The object's scale is left out, so scaling it does not distort the view.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float h = effectiveOrthographicSize();
        return glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // In perspective w is 0 in the camera's own plane; the guard avoids dividing by it. Points
    // behind the camera still get a pixel, so check for a negative z.
    const glm::vec2 ndc = glm::vec2(clip) / (std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    const glm::vec2 size = pixelSize();
    const float distance = glm::dot(world - transform().position(), transform().forward());
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, distance};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 size = pixelSize();
    const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Perspective leaves w different from 1, so both points need the divide before they are
    // subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = transform().forward();
    const float startDistance = glm::dot(ray.origin - transform().position(), forward);
    const float along = glm::dot(ray.direction, forward);
    // z is depth along forward, but the ray starts at startDistance and may slant. For z = 10, a
    // start at 0.3 and along = 0.8, the step is 9.7 / 0.8 = 12.125.
    return ray.GetPoint((screen.z - startDistance) / (std::abs(along) > 1e-12f ? along : 1e-12f));
}

}  // namespace engine
