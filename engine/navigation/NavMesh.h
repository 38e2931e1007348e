// The walkable area of one level: ground polygons on the x-z plane, the outline of their union
// and the obstacles, each held off by the agent's radius, plus a grid over it for path finding.
//
// Walkability of a point is decided exactly from the shapes: the point lies on some ground and
// is at least the agent's radius away from every obstacle and from the ground's outer outline.
// The grid only serves to find a route; the path is then straightened with exact line-of-sight
// tests, begins at the start point and ends exactly on the destination.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/navigation/Footprint.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;  // obstacles entirely above the ground by more than this do not block
    float cellSize = 0.25f;    // of the path-finding grid
};

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMesh {
public:
    // How far a point may lie outside the walkable area and still count as on it, so that
    // points placed on its outline (snapped destinations) test as walkable.
    static constexpr float TOLERANCE = 1e-4f;
    static constexpr int MAX_CELLS = 4 * 1024 * 1024;

    void Build(const std::vector<Footprint>& ground, const std::vector<Footprint>& obstacles,
               const NavMeshBuildSettings& settings);
    void Clear();
    bool built() const { return !ground_.empty(); }

    bool IsWalkable(const glm::vec3& point) const { return Walkable({point.x, point.z}, TOLERANCE); }
    // The walkable point nearest to `point` (itself when it is walkable), at ground height.
    bool SamplePosition(const glm::vec3& point, glm::vec3& result) const;
    // Whether an agent can go straight from a to b.
    bool IsClearLine(const glm::vec3& a, const glm::vec3& b) const {
        return Clear({a.x, a.z}, {b.x, b.z}, TOLERANCE);
    }
    // Corners of the way from `from` to `to` (both are moved onto the area first), starting at the
    // start point. A partial path ends at the reachable point found nearest to `to`.
    NavPathStatus FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);
    // Height of the ground's top under (x, z); the nearest ground's when none lies under it.
    float GroundHeight(const glm::vec2& p) const;

    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    bool OnGround(const glm::vec2& p, float slack) const;
    bool Walkable(const glm::vec2& p, float slack) const;
    bool Clear(const glm::vec2& a, const glm::vec2& b, float slack) const;
    bool NoBlockerNear(const glm::vec2& a, const glm::vec2& b, float slack) const;
    bool PushOut(glm::vec2& p) const;
    glm::vec2 CellCenter(int cell) const;
    int CellAt(const glm::vec2& p) const;
    int EntryCell(const glm::vec2& p) const;
    bool Search(int start, int goal, int& reached);
    bool JumpSearch(int start, int goal);
    int Jump(int x, int y, int dx, int dy, int goal) const;
    int JumpStraight(int x, int y, int dx, int dy, int goal) const;
    void BuildRuns();
    bool Free(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && walkable_[y * width_ + x];
    }
    void Push(int cell, float g, int parent, float f);
    void NewStamp();
    void HeapUp(int pos);
    void HeapDown(int pos);
    void AddOutline();
    void Tighten();

    NavMeshBuildSettings settings_;
    std::vector<Footprint> ground_;    // polygons
    std::vector<Footprint> blockers_;  // grown by the agent radius
    glm::vec2 origin_{0.0f};
    int width_ = 0;
    int height_ = 0;
    float cell_ = 0.2f;
    std::vector<uint8_t> walkable_;
    // Per walkable cell, bit k: the k-th of the eight steps leads to a walkable cell inside
    // the grid without cutting a corner (worked out once, so the search only reads it).
    std::vector<uint8_t> steps_;
    // Per cell and straight direction (+x, -x, +y, -y), for a way entering the cell that way:
    // where along the line it stops, times two, plus one when it stops on a jump point (and
    // not against a wall). Worked out once, so a straight jump is one read.
    std::vector<int32_t> runs_;

    // Search state, sized at build time and reused by every query.
    // Per cell, together since the search reads them together.
    struct SearchNode {
        uint32_t seen = 0;    // search stamp when it was first reached
        uint32_t closed = 0;  // search stamp when it was settled
        float cost = 0.0f;
        int parent = -1;
    };
    std::vector<SearchNode> nodes_;
    uint32_t stamp_ = 0;
    struct Open {
        float f;
        int cell;
    };
    std::vector<Open> open_;
    std::vector<int> heapIndex_;
    std::vector<glm::vec2> raw_;
    std::vector<glm::vec2> pulled_;
    std::vector<uint8_t> settled_;  // per corner of pulled_, while tightening
};

}  // namespace engine
