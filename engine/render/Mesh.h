// Built-in meshes (box, capsule, sphere, plane, quad), generated once on the CPU side in the
// sizes the content expects: box 1 x 1 x 1, sphere diameter 1, capsule 2 high and 1 wide,
// plane 10 x 10 facing up, quad 1 x 1 facing -z.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

enum class PrimitiveMesh { Box, Capsule, Sphere, Plane, Quad, Count };

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

const MeshData& GetPrimitiveMesh(PrimitiveMesh kind);

}  // namespace engine
