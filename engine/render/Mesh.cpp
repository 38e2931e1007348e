/*
 * Generates the built-in meshes as vertices with 16-bit triangle indices and hands them out by
 * kind. Flat faces go through AddQuad, while the round bodies and the plane lay out a grid of
 * vertices and then join neighbouring rows. The first call of GetPrimitiveMesh builds the whole
 * set and computes the bounds; later calls return references into the same constant array.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The corners must follow the rim in order, since the two triangles share the diagonal a to c.
// Vertices are not shared between faces, because each face needs its own normal and texture
// corners. The second quad of a mesh has base 4 and adds the indices 4, 5, 6, 4, 6, 7.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front (towards -z)
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return m;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower half lowered by it
// (a capsule when stretch > 0).
MeshData MakeRoundBody(float radius, float stretch, int slices, int stacks) {
    MeshData m;
    for (int i = 0; i <= stacks; ++i) {
        const float v = static_cast<float>(i) / stacks;
        const float phi = v * kPi;  // 0 at the top
        const float y = std::cos(phi);
        const float r = std::sin(phi);
        // Only the position is shifted; the normal stays that of the sphere. With radius 0.5 and
        // stretch 0.5 the poles land at y = 1 and y = -1, the capsule's height of 2.
        const float offset = y >= 0 ? stretch : -stretch;
        // The loop includes j = slices, which repeats the first column's place with u = 1. Without
        // that extra column the last slice would run its texture backwards to u = 0.
        for (int j = 0; j <= slices; ++j) {
            const float u = static_cast<float>(j) / slices;
            const float theta = u * 2.0f * kPi;
            const glm::vec3 n{r * std::cos(theta), y, r * std::sin(theta)};
            m.vertices.push_back({n * radius + glm::vec3(0, offset, 0), n, {u, 1.0f - v}});
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // a is the cell's corner in the upper ring and b the one below it. With 16 slices a
            // row has 17 vertices, so cell i = 1, j = 2 has a = 19 and b = 36. Indices are 16-bit,
            // so a mesh may have at most 65536 vertices; 16 by 12 gives 221.
            const auto a = static_cast<uint16_t>(i * row + j);
            const auto b = static_cast<uint16_t>(a + row);
            m.indices.insert(m.indices.end(),
                             {a, static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(a + 1),
                              static_cast<uint16_t>(b + 1), b});
        }
    }
    return m;
}

MeshData MakePlane() {
    MeshData m;
    const int cells = 10;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float u = static_cast<float>(j) / cells;
            const float v = static_cast<float>(i) / cells;
            // Position falls as u and v rise: uv (0, 0) lies at x = 5, z = 5 and uv (1, 1) at x =
            // -5, z = -5.
            m.vertices.push_back({{5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * v}, {0, 1, 0}, {u, v}});
        }
    }
    const int row = cells + 1;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const auto a = static_cast<uint16_t>(i * row + j);
            const auto b = static_cast<uint16_t>(a + row);
            m.indices.insert(m.indices.end(),
                             {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                              static_cast<uint16_t>(b + 1)});
        }
    }
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

void ComputeBounds(MeshData& m) {
    // Starting from the first vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that does not reach it.
    m.boundsMin = m.boundsMax = m.vertices.empty() ? glm::vec3(0) : m.vertices[0].position;
    for (const auto& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

const MeshData& GetPrimitiveMesh(PrimitiveMesh kind) {
    // A new kind goes before Count, which sizes the array, and needs its own line below, or its
    // mesh stays empty.
    static const std::array<MeshData, static_cast<size_t>(PrimitiveMesh::Count)> meshes = [] {
        std::array<MeshData, static_cast<size_t>(PrimitiveMesh::Count)> all;
        all[static_cast<size_t>(PrimitiveMesh::Box)] = MakeBox();
        all[static_cast<size_t>(PrimitiveMesh::Capsule)] = MakeRoundBody(0.5f, 0.5f, 16, 12);
        all[static_cast<size_t>(PrimitiveMesh::Sphere)] = MakeRoundBody(0.5f, 0.0f, 16, 12);
        all[static_cast<size_t>(PrimitiveMesh::Plane)] = MakePlane();
        all[static_cast<size_t>(PrimitiveMesh::Quad)] = MakeQuad();
        for (auto& m : all) ComputeBounds(m);
        return all;
    }();
    const auto i = static_cast<size_t>(kind);
    // Count itself or a value cast from outside the enum gets entry 0, the box.
    return meshes[i < meshes.size() ? i : 0];
}

}  // namespace engine
