// Cameras and the stylizer post-effect. A camera looks along its object's forward (+z) with
// its up (+y); its projection is orthographic (orthographicSize = half the visible height in
// world units, raised in a narrow window to keep minVisibleWidth) or perspective (vertical
// field of view in degrees). Screen points are pixels
// of the camera's render target, origin bottom-left, y up: the same convention as Input.
// The target is the screen, or the screen times the pixel scale while the camera's stylizer
// pixelates, so screen-to-ray conversions of a pixelating camera take target pixels.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ray.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {

enum class DitherPattern { Bayer2, Bayer4, Bayer8 };

// Screen stylizer on a camera: pixelation (a low-resolution target scaled up without
// filtering) and ordered dithering to the nearest colour of a palette.
class Stylizer : public Component {
    YANDREL_REFLECT
public:
    bool pixelate = false;
    float pixelScale = 0.25f;  // render target = screen size x pixel scale
    bool dither = false;
    std::vector<Color> palette;
    DitherPattern ditherPattern = DitherPattern::Bayer4;
    // Strength of the pattern in colour units: a colour is pushed by up to half of this,
    // up or down by the pattern's threshold, before it snaps to the nearest palette colour.
    float ditherSpread = 0.5f;
};

class Camera : public Component {
    YANDREL_REFLECT
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    // Orthographic only: the width (world units) the camera keeps however narrow its target.
    // A wide window shows 2 x orthographicSize in height; a window too narrow to show this
    // width at that height (a phone held upright) shows more height instead, so a level seen
    // in portrait is not cut down to a slice around the player. 0 keeps the height fixed.
    float minVisibleWidth = 0.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in ascending depth; the first one clears with the background colour.
    float depth = 0.0f;
    Color backgroundColor{0.80f, 0.84f, 0.88f, 1.0f};
    bool isMain = false;

    // The enabled camera marked main (not waiting to be destroyed); null if there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllEnabled();

    // Size of the render target in pixels (see the header comment): while pixelating exactly
    // the screen size times the pixel scale, which need not be whole (390 x 0.25 = 97.5), so
    // that a grid cell is always 1 / pixel scale window pixels and the scaled input lands
    // on the cell it shows.
    glm::vec2 pixelSize() const;
    // The texture the camera draws into: pixelSize() rounded up to whole pixels. The part of
    // the last column or row beyond pixelSize() is drawn but lies past the window's edge.
    glm::ivec2 targetSize() const;
    float aspect() const;
    // Half the visible height actually drawn: orthographicSize, or more to keep
    // minVisibleWidth at the target's aspect.
    float effectiveOrthographicSize() const;
    // The stylizer on this camera's object when it is enabled.
    const Stylizer* stylizer() const;
    bool pixelating() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // Target pixel of a world point; z is its distance in front of the camera (world units).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a target pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // The world point at the target pixel (x, y) and the distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Window pixels per target pixel (1 unless the camera pixelates).
    glm::vec2 targetToWindowScale() const;

    // Overrides the screen size for this camera (tests and render-to-texture); {0,0} clears.
    void SetScreenSizeOverride(glm::ivec2 size) { screenOverride_ = size; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 screenSize() const;
    glm::ivec2 screenOverride_{0, 0};
};

}  // namespace engine
