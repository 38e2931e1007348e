#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kOutlineProbe = 1e-3f;  // how far outside an edge we look for neighbouring ground
// Search radii of EntryCell, in cells around the point: the smaller one applies while a clear line
// is required, the larger one once that demand is dropped.
constexpr int kEntryRings = 4;
constexpr int kFallbackRings = 8;

// Octile distance from a cell to the goal cell, a hair overweighted so that among routes of
// equal cost a search follows the one heading for the goal instead of widening over every tie.
struct OctileToGoal {
    OctileToGoal(int goal, int width, float cell) : gx(goal % width), gy(goal / width), scale(cell * 1.001f) {}
    float operator()(int x, int y) const {
        const float dx = static_cast<float>(std::abs(x - gx));
        const float dy = static_cast<float>(std::abs(y - gy));
        return scale * (std::max(dx, dy) + diagonalExtra * std::min(dx, dy));
    }
    int gx, gy;
    float scale;
    float diagonalExtra = std::sqrt(2.0f) - 1.0f;
};

// The eight grid steps: four straight, then four diagonal.
constexpr int kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kStepY[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// Cheap rejection before the exact distance tests. Blockers are tested with margin 0, so their box
// must already include the radius.
bool BoundsHold(const Footprint& f, const glm::vec2& p, float margin) {
    return p.x >= f.min.x - margin && p.x <= f.max.x + margin && p.y >= f.min.y - margin &&
           p.y <= f.max.y + margin;
}

// Compares the segment's own bounding box with the footprint's. A diagonal segment can pass this
// and still miss the shape, so a hit only means that the exact test is needed.
bool BoundsHold(const Footprint& f, const glm::vec2& a, const glm::vec2& b, float margin) {
    return std::max(a.x, b.x) >= f.min.x - margin && std::min(a.x, b.x) <= f.max.x + margin &&
           std::max(a.y, b.y) >= f.min.y - margin && std::min(a.y, b.y) <= f.max.y + margin;
}

// Whether segment ab comes into f's bounds (which include its radius), by clipping the segment
// to the box. A segment that stays outside is further than the radius from f's core on one axis
// at least, so it cannot come nearer than the radius: the exact distance is not needed.
bool SegmentMeetsBounds(const Footprint& f, const glm::vec2& a, const glm::vec2& b) {
    if (!BoundsHold(f, a, b, 0.0f)) return false;
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = f.min[axis] - a[axis];
        const float hi = f.max[axis] - a[axis];
        if (d[axis] == 0.0f) {
            if (lo > 0.0f || hi < 0.0f) return false;
            continue;
        }
        float ta = lo / d[axis];
        float tb = hi / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    // A margin for rounding: only a clear miss skips the exact test.
    return t0 <= t1 + 1e-4f;
}

}  // namespace

// Emptying ground_ is what makes built() false. The overload with two points is unrelated: it
// tests a line.
void NavMesh::Clear() {
    ground_.clear();
    blockers_.clear();
    walkable_.clear();
    width_ = height_ = 0;
}

void NavMesh::Build(const std::vector<Footprint>& ground, const std::vector<Footprint>& obstacles,
                    const NavMeshBuildSettings& settings) {
    Clear();
    settings_ = settings;
    const float r = std::max(0.0f, settings.agentRadius);
    for (const Footprint& g : ground) {
        Footprint poly = g.AsPolygon();
        if (poly.count >= 3) ground_.push_back(poly);
    }
    if (ground_.empty()) return;

    float lowestTop = ground_[0].top;
    float highestTop = ground_[0].top;
    for (const Footprint& g : ground_) {
        lowestTop = std::min(lowestTop, g.top);
        highestTop = std::max(highestTop, g.top);
    }
    for (const Footprint& o : obstacles) {
        // Below the floor or above the agent's head: nothing to walk around.
        if (o.top < lowestTop - kOutlineProbe || o.bottom > highestTop + settings.agentHeight) continue;
        Footprint grown = o;
        grown.radius += r;
        grown.UpdateBounds();
        blockers_.push_back(grown);
    }
    AddOutline();

    glm::vec2 lo = ground_[0].min;
    glm::vec2 hi = ground_[0].max;
    for (const Footprint& g : ground_) {
        lo = glm::min(lo, g.min);
        hi = glm::max(hi, g.max);
    }
    cell_ = std::max(settings.cellSize, 0.01f);
    for (;;) {
        width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
        height_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)));
        if (static_cast<int64_t>(width_) * height_ <= MAX_CELLS) break;
        cell_ *= 2.0f;
    }
    origin_ = lo;
    const int cells = width_ * height_;
    walkable_.assign(cells, 0);
    for (int i = 0; i < cells; ++i) walkable_[i] = Walkable(CellCenter(i), 0.0f) ? 1 : 0;
    steps_.assign(cells, 0);
    for (int cell = 0; cell < cells; ++cell) {
        if (!walkable_[cell]) continue;
        const int x = cell % width_;
        const int y = cell / width_;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kStepX[k];
            const int ny = y + kStepY[k];
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            if (!walkable_[ny * width_ + nx]) continue;
            // No cutting corners: a diagonal step needs both cells beside it.
            if (k >= 4 && (!walkable_[y * width_ + nx] || !walkable_[ny * width_ + x])) continue;
            steps_[cell] |= static_cast<uint8_t>(1u << k);
        }
    }
    BuildRuns();
    nodes_.assign(cells, SearchNode{});
    stamp_ = 0;
    open_.clear();
    open_.reserve(cells);
    heapIndex_.assign(cells, 0);
    raw_.clear();
    raw_.reserve(1024);
    pulled_.reserve(256);
}

// The union's outline is every piece of a ground edge that has no other ground just beyond it:
// seams between abutting floor boxes drop out, outer edges stay, even where they coincide.
void NavMesh::AddOutline() {
    const float r = std::max(0.0f, settings_.agentRadius);
    std::vector<glm::vec2> covered;
    for (size_t gi = 0; gi < ground_.size(); ++gi) {
        const Footprint& g = ground_[gi];
        for (int e = 0; e < g.count; ++e) {
            const glm::vec2 p0 = g.points[e];
            const glm::vec2 p1 = g.points[(e + 1) % g.count];
            const glm::vec2 dir = p1 - p0;
            const float len = glm::length(dir);
            if (len <= 0.0f) continue;
            // The edge direction turned a quarter to the right, shortened to the probe length. For
            // an edge from (0,0) to (1,0) it is (0,-0.001), which leads out of the polygon when
            // its corners run counter-clockwise in these coordinates.
            const glm::vec2 out = glm::vec2(dir.y, -dir.x) / len * kOutlineProbe;
            covered.clear();
            for (size_t gj = 0; gj < ground_.size(); ++gj) {
                float t0 = 0.0f;
                float t1 = 0.0f;
                // t0 and t1 are fractions of the probed edge, so they can be applied directly to
                // the edge itself below.
                if (gj != gi && ground_[gj].InsideRange(p0 + out, p1 + out, 0.0f, t0, t1))
                    covered.push_back({t0, t1});
            }
            std::sort(covered.begin(), covered.end(),
                      [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
            // Sweeps the sorted intervals; reach is how far the edge is known to be covered.
            // Intervals 0.2 to 0.5 and 0.4 to 0.7 leave the pieces 0 to 0.2 and 0.7 to 1. Taking
            // the maximum keeps a short interval inside a longer one from moving reach back.
            float reach = 0.0f;
            auto piece = [&](float s, float t) {
                // Leaves out slivers shorter than a millionth of a unit, such as those rounding
                // produces between neighbouring intervals.
                if ((t - s) * len > 1e-6f)
                    blockers_.push_back(Footprint::Segment(p0 + dir * s, p0 + dir * t, r));
            };
            for (const glm::vec2& c : covered) {
                if (c.x > reach) piece(reach, c.x);
                reach = std::max(reach, c.y);
            }
            if (reach < 1.0f) piece(reach, 1.0f);
        }
    }
}

// ---------------------------------------------------------------- point and line tests

bool NavMesh::OnGround(const glm::vec2& p, float slack) const {
    for (const Footprint& g : ground_) {
        if (BoundsHold(g, p, slack) && g.Contains(p, slack)) return true;
    }
    return false;
}

// Slack loosens both conditions: the point may lie that far off the ground and that far inside a
// blocker's rim. CoreDistance is measured to the shape without its radius, so with radius 0.5 and
// slack 0.0001 a point is blocked below 0.4999.
bool NavMesh::Walkable(const glm::vec2& p, float slack) const {
    if (!OnGround(p, slack)) return false;
    for (const Footprint& b : blockers_) {
        if (BoundsHold(b, p, 0.0f) && b.CoreDistance(p) < b.radius - slack) return false;
    }
    return true;
}

bool NavMesh::Clear(const glm::vec2& a, const glm::vec2& b, float slack) const {
    // Both ends on the ground and the segment nowhere near the outline: then it stays on it.
    if (!OnGround(a, slack) || !OnGround(b, slack)) return false;
    return NoBlockerNear(a, b, slack);
}

bool NavMesh::NoBlockerNear(const glm::vec2& a, const glm::vec2& b, float slack) const {
    for (const Footprint& f : blockers_) {
        if (SegmentMeetsBounds(f, a, b) && f.CoreDistance(a, b) < f.radius - slack) return false;
    }
    return true;
}

// Where grounds overlap, the highest top wins. Off the ground the nearest one decides, and with no
// ground at all the result is 0.
float NavMesh::GroundHeight(const glm::vec2& p) const {
    float best = -INFINITY;
    for (const Footprint& g : ground_) {
        if (g.Contains(p, TOLERANCE)) best = std::max(best, g.top);
    }
    if (best > -INFINITY) return best;
    float nearest = INFINITY;
    for (const Footprint& g : ground_) {
        const float d = g.CoreDistance(p);
        if (d < nearest) {
            nearest = d;
            best = g.top;
        }
    }
    return best > -INFINITY ? best : 0.0f;
}

// Moves p out of whatever holds it back, one blocker at a time; true if it ends walkable.
bool NavMesh::PushOut(glm::vec2& p) const {
    // Leaving one blocker can lead into another, hence the repetition; the limit ends it where two
    // blockers keep passing the point back and forth. p is changed even when the result is false.
    for (int round = 0; round < 8; ++round) {
        const Footprint* inside = nullptr;
        for (const Footprint& b : blockers_) {
            // Half the tolerance lies between the outline and the final test: a point just placed
            // on the outline is not caught again through rounding, and whatever passes here also
            // passes the blocker test at full TOLERANCE.
            if (BoundsHold(b, p, 0.0f) && b.CoreDistance(p) < b.radius - 0.5f * TOLERANCE) {
                inside = &b;
                break;
            }
        }
        if (!inside) break;
        p = inside->NearestOutlinePoint(p);
    }
    return Walkable(p, TOLERANCE);
}

// Only x and z of the point count; its height is ignored and the result takes the ground's. The
// candidates are the point itself, the closest point of each ground and the nearest outline point
// of each blocker around it, each pushed out before it is compared.
bool NavMesh::SamplePosition(const glm::vec3& point, glm::vec3& result) const {
    if (!built()) return false;
    const glm::vec2 p{point.x, point.z};
    glm::vec2 best = p;
    float bestDistance = INFINITY;
    // Takes its candidate by value, so PushOut moves a copy and a failed attempt leaves nothing
    // behind.
    auto consider = [&](glm::vec2 c) {
        if (!PushOut(c)) return;
        const float d = glm::length(c - p);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    };
    if (Walkable(p, TOLERANCE)) {
        bestDistance = 0.0f;
    } else {
        if (OnGround(p, 0.0f)) consider(p);
        for (const Footprint& g : ground_) consider(g.ClosestPoint(p));
        for (const Footprint& b : blockers_) {
            if (b.CoreDistance(p) < b.radius) consider(b.NearestOutlinePoint(p));
        }
    }
    if (!std::isfinite(bestDistance)) {
        // Corners where several constraints meet: from the nearest walkable cell, go as far
        // towards p as the area allows.
        int nearest = -1;
        float nd = INFINITY;
        for (int i = 0; i < static_cast<int>(walkable_.size()); ++i) {
            if (!walkable_[i]) continue;
            const float d = glm::length(CellCenter(i) - p);
            if (d < nd) {
                nd = d;
                nearest = i;
            }
        }
        if (nearest < 0) return false;
        glm::vec2 inside = CellCenter(nearest);
        glm::vec2 outside = p;
        // Bisection between a walkable and an unwalkable end. inside starts on a walkable cell
        // centre and is replaced only by points that pass the test, so it can be returned whatever
        // lies between the two.
        for (int i = 0; i < 40; ++i) {
            const glm::vec2 m = 0.5f * (inside + outside);
            (Walkable(m, 0.0f) ? inside : outside) = m;
        }
        best = inside;
    }
    result = {best.x, GroundHeight(best), best.y};
    return true;
}

// ---------------------------------------------------------------- grid search

glm::vec2 NavMesh::CellCenter(int cell) const {
    // Cells are numbered row by row. With width 10, cell size 0.25 and origin (0,0), cell 23 is
    // column 3, row 2, and its centre is (0.875, 0.625).
    return origin_ + glm::vec2((cell % width_) + 0.5f, (cell / width_) + 0.5f) * cell_;
}

int NavMesh::CellAt(const glm::vec2& p) const {
    // Clamping gives points outside the grid a border cell. It also covers the far edge: with 16
    // columns, a point exactly on it computes column 16 and gets 15.
    const int x = std::clamp(static_cast<int>(std::floor((p.x - origin_.x) / cell_)), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(std::floor((p.y - origin_.y) / cell_)), 0, height_ - 1);
    return y * width_ + x;
}

// The nearest walkable cell that can be reached from p in a straight line.
int NavMesh::EntryCell(const glm::vec2& p) const {
    const int c0 = CellAt(p);
    const int cx = c0 % width_;
    const int cy = c0 / width_;
    // The second pass gives up the clear line and looks further out, so that a point in a tight
    // spot can still be attached to the grid.
    for (const bool needLine : {true, false}) {
        const int rings = needLine ? kEntryRings : kFallbackRings;
        for (int r = 0; r <= rings; ++r) {
            int best = -1;
            float bestDistance = INFINITY;
            for (int y = cy - r; y <= cy + r; ++y) {
                for (int x = cx - r; x <= cx + r; ++x) {
                    // Visits only the cells exactly r steps away. The first ring with a usable
                    // cell ends the search, and distance decides within that ring.
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
                    if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
                    const int cell = y * width_ + x;
                    if (!walkable_[cell]) continue;
                    const float d = glm::length(CellCenter(cell) - p);
                    // The distance comparison comes first because it spares the line test, which
                    // goes through the blockers.
                    if (d >= bestDistance || (needLine && !Clear(p, CellCenter(cell), TOLERANCE))) continue;
                    best = cell;
                    bestDistance = d;
                }
            }
            if (best >= 0) return best;
        }
    }
    return -1;
}

// An indexed binary heap of cells by estimated total cost: each cell is in it at most once,
// and a cheaper way to a cell moves it up in place.
void NavMesh::HeapUp(int pos) {
    // The moving item is held aside and written once at the end, while each entry it passes shifts
    // by one level. heapIndex_ must follow every shift, since Search uses it to find a cell's
    // entry.
    const Open item = open_[pos];
    while (pos > 0) {
        const int parent = (pos - 1) / 2;
        if (open_[parent].f <= item.f) break;
        open_[pos] = open_[parent];
        heapIndex_[open_[pos].cell] = pos;
        pos = parent;
    }
    open_[pos] = item;
    heapIndex_[item.cell] = pos;
}

void NavMesh::HeapDown(int pos) {
    const int n = static_cast<int>(open_.size());
    const Open item = open_[pos];
    for (;;) {
        int child = 2 * pos + 1;
        if (child >= n) break;
        // The smaller child has to move up; lifting the larger one would put it above its cheaper
        // sibling.
        if (child + 1 < n && open_[child + 1].f < open_[child].f) ++child;
        if (open_[child].f >= item.f) break;
        open_[pos] = open_[child];
        heapIndex_[open_[pos].cell] = pos;
        pos = child;
    }
    open_[pos] = item;
    heapIndex_[item.cell] = pos;
}

void NavMesh::NewStamp() {
    if (++stamp_ == 0) {
        for (SearchNode& n : nodes_) n.seen = n.closed = 0;
        stamp_ = 1;
    }
}

// Reaching `cell` at cost g from `parent`: a first visit goes into the heap, a cheaper way to
// a cell already in it moves it up.
void NavMesh::Push(int cell, float g, int parent, float f) {
    SearchNode& n = nodes_[cell];
    if (n.seen == stamp_) {
        if (g >= n.cost) return;
        const int pos = heapIndex_[cell];
        open_[pos].f -= n.cost - g;
        n.cost = g;
        n.parent = parent;
        HeapUp(pos);
        return;
    }
    n.seen = stamp_;
    n.cost = g;
    n.parent = parent;
    open_.push_back({f, cell});
    HeapUp(static_cast<int>(open_.size()) - 1);
}

// From cell (x, y), entered by the step (dx, dy), keeps going that way while nothing new
// comes into view: the first cell from which the way could also turn (a cell beside the line
// that was walled off one step back, or for a diagonal a straight run that finds such a
// cell), or the goal. -1 when the way runs into something first. A route through the cells
// skipped is never shorter than one through the cell returned, so the search only needs
// those (jump points on a grid of equal costs).
int NavMesh::Jump(int x, int y, int dx, int dy, int goal) const {
    if (dx == 0 || dy == 0) return JumpStraight(x, y, dx, dy, goal);
    for (;;) {
        if (!Free(x, y)) return -1;
        const int cell = y * width_ + x;
        if (cell == goal) return cell;
        if (JumpStraight(x + dx, y, dx, 0, goal) >= 0 || JumpStraight(x, y + dy, 0, dy, goal) >= 0) return cell;
        // No cutting corners: the diagonal step needs both cells beside it.
        if (!Free(x + dx, y) || !Free(x, y + dy)) return -1;
        x += dx;
        y += dy;
    }
}

namespace {
int RunIndex(int dx, int dy) { return dx > 0 ? 0 : dx < 0 ? 1 : dy > 0 ? 2 : 3; }
}  // namespace

int NavMesh::JumpStraight(int x, int y, int dx, int dy, int goal) const {
    if (!Free(x, y)) return -1;
    const int cell = y * width_ + x;
    const int32_t run = runs_[4 * static_cast<size_t>(cell) + RunIndex(dx, dy)];
    const int stop = run >> 1;
    const int gx = goal % width_;
    const int gy = goal / width_;
    // The goal on the way, before the stop (or on it), ends the jump there.
    if (dy == 0 && gy == y && (dx > 0 ? gx >= x && gx <= stop : gx <= x && gx >= stop)) return goal;
    if (dx == 0 && gx == x && (dy > 0 ? gy >= y && gy <= stop : gy <= y && gy >= stop)) return goal;
    if (!(run & 1)) return -1;
    return dy == 0 ? y * width_ + stop : stop * width_ + x;
}

// The straight runs, walked back from each line's far end: a cell stops a way entering it
// when a cell beside the line opens that was walled off one step back; otherwise the way
// stops where the next cell's does, or here when the next cell is walled.
void NavMesh::BuildRuns() {
    runs_.assign(4 * static_cast<size_t>(width_) * height_, 0);
    auto forced = [&](int x, int y, int dx, int dy) {
        if (dy == 0) return (Free(x, y - 1) && !Free(x - dx, y - 1)) || (Free(x, y + 1) && !Free(x - dx, y + 1));
        return (Free(x - 1, y) && !Free(x - 1, y - dy)) || (Free(x + 1, y) && !Free(x + 1, y - dy));
    };
    for (int dir = 0; dir < 4; ++dir) {
        const int dx = kStepX[dir];
        const int dy = kStepY[dir];
        const int lines = dy == 0 ? height_ : width_;
        const int length = dy == 0 ? width_ : height_;
        const int step = dx + dy;
        for (int line = 0; line < lines; ++line) {
            int32_t next = -1;  // the run of the cell one step further, -1 when walled
            for (int i = 0; i < length; ++i) {
                const int along = step > 0 ? length - 1 - i : i;
                const int x = dy == 0 ? along : line;
                const int y = dy == 0 ? line : along;
                int32_t run = -1;
                if (Free(x, y)) {
                    if (forced(x, y, dx, dy)) run = along * 2 + 1;
                    else run = next >= 0 ? next : along * 2;
                }
                if (run >= 0) runs_[4 * static_cast<size_t>(y * width_ + x) + dir] = run;
                next = run;
            }
        }
    }
}

// A* over jump points only: the same shortest cost as a search of every cell, for a fraction
// of the heap's work on a large open level.
bool NavMesh::JumpSearch(int start, int goal) {
    NewStamp();
    const OctileToGoal heuristic(goal, width_, cell_);
    const float diagonal = cell_ * std::sqrt(2.0f);
    open_.clear();
    Push(start, 0.0f, -1, heuristic(start % width_, start / width_));
    while (!open_.empty()) {
        const int cell = open_.front().cell;
        open_.front() = open_.back();
        open_.pop_back();
        if (!open_.empty()) HeapDown(0);
        nodes_[cell].closed = stamp_;
        if (cell == goal) return true;
        const int x = cell % width_;
        const int y = cell / width_;
        // The directions worth going on in: all steps from the start; otherwise onwards in
        // the direction the cell was entered, and what opens beside it.
        unsigned directions = steps_[cell];
        const int parent = nodes_[cell].parent;
        if (parent >= 0) {
            const int px = parent % width_;
            const int py = parent / width_;
            const int dx = (x > px) - (x < px);
            const int dy = (y > py) - (y < py);
            unsigned keep = 0;
            for (int k = 0; k < 8; ++k) {
                const int sx = kStepX[k];
                const int sy = kStepY[k];
                const bool onward = dx != 0 && dy != 0
                                        ? (sx == dx || sx == 0) && (sy == dy || sy == 0)
                                        : (dx != 0 ? sx == dx || sx == 0 : sy == dy || sy == 0);
                if (onward) keep |= 1u << k;
            }
            directions &= keep;
        }
        const float g = nodes_[cell].cost;
        for (int k = 0; k < 8; ++k) {
            if (!(directions & (1u << k))) continue;
            const int jump = Jump(x + kStepX[k], y + kStepY[k], kStepX[k], kStepY[k], goal);
            if (jump < 0 || nodes_[jump].closed == stamp_) continue;
            const int jx = jump % width_;
            const int jy = jump / width_;
            const int run = std::max(std::abs(jx - x), std::abs(jy - y));
            const float cost = g + static_cast<float>(run) * (k >= 4 ? diagonal : cell_);
            Push(jump, cost, cell, cost + heuristic(jx, jy));
        }
    }
    return false;
}

bool NavMesh::Search(int start, int goal, int& reached) {
    NewStamp();
    const OctileToGoal heuristic(goal, width_, cell_);
    open_.clear();
    nodes_[start].cost = 0.0f;
    nodes_[start].parent = -1;
    nodes_[start].seen = stamp_;
    open_.push_back({heuristic(start % width_, start / width_), start});
    heapIndex_[start] = 0;
    reached = start;
    float nearest = open_.back().f;
    const int offsets[8] = {1, -1, width_, -width_, width_ + 1, -width_ + 1, width_ - 1, -width_ - 1};
    const float diagonal = cell_ * std::sqrt(2.0f);
    while (!open_.empty()) {
        const int cell = open_.front().cell;
        open_.front() = open_.back();
        open_.pop_back();
        if (!open_.empty()) HeapDown(0);
        nodes_[cell].closed = stamp_;
        if (cell == goal) {
            reached = goal;
            return true;
        }
        const int x = cell % width_;
        const int y = cell / width_;
        const float h = heuristic(x, y);
        if (h < nearest) {
            nearest = h;
            reached = cell;
        }
        const unsigned steps = steps_[cell];
        for (int k = 0; k < 8; ++k) {
            if (!(steps & (1u << k))) continue;
            const int next = cell + offsets[k];
            if (nodes_[next].closed == stamp_) continue;
            const int nx = x + kStepX[k];
            const int ny = y + kStepY[k];
            const float g = nodes_[cell].cost + (k >= 4 ? diagonal : cell_);
            if (nodes_[next].seen == stamp_) {
                if (g >= nodes_[next].cost) continue;
                const int pos = heapIndex_[next];
                open_[pos].f -= nodes_[next].cost - g;
                nodes_[next].cost = g;
                nodes_[next].parent = cell;
                HeapUp(pos);
                continue;
            }
            nodes_[next].seen = stamp_;
            nodes_[next].cost = g;
            nodes_[next].parent = cell;
            open_.push_back({g + heuristic(nx, ny), next});
            HeapUp(static_cast<int>(open_.size()) - 1);
        }
    }
    return false;
}

NavPathStatus NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    corners.clear();
    glm::vec3 start3;
    glm::vec3 goal3;
    if (!SamplePosition(from, start3) || !SamplePosition(to, goal3)) return NavPathStatus::Invalid;
    const glm::vec2 start{start3.x, start3.z};
    const glm::vec2 goal{goal3.x, goal3.z};
    if (Clear(start, goal, TOLERANCE)) {
        corners.push_back(start3);
        corners.push_back(goal3);
        return NavPathStatus::Complete;
    }
    const int startCell = EntryCell(start);
    const int goalCell = EntryCell(goal);
    if (startCell < 0 || goalCell < 0) return NavPathStatus::Invalid;
    // Jump points find a complete route fast; when there is none, the search of every cell
    // finds the reachable cell nearest to the goal.
    int reached = goalCell;
    const bool complete = JumpSearch(startCell, goalCell) || Search(startCell, goalCell, reached);

    // The route as points, start to end, then straightened: from each corner, go straight to
    // the furthest point of the route still in sight.
    // Only the cells where the route turns matter: the ones between lie on a straight run.
    raw_.clear();
    raw_.push_back(complete ? goal : CellCenter(reached));
    int previousStep = 0;
    for (int c = reached; c >= 0; c = nodes_[c].parent) {
        const int p = nodes_[c].parent;
        const int step = p >= 0 ? c - p : 0;
        if (step != previousStep || p < 0 || c == reached) raw_.push_back(CellCenter(c));
        previousStep = step;
    }
    raw_.push_back(start);
    std::reverse(raw_.begin(), raw_.end());

    pulled_.clear();
    pulled_.push_back(start);
    size_t anchor = 0;
    for (size_t i = 1; i + 1 < raw_.size(); ++i) {
        if (!Clear(raw_[anchor], raw_[i + 1], TOLERANCE)) {
            if (pulled_.back() != raw_[i]) pulled_.push_back(raw_[i]);
            anchor = i;
        }
    }
    if (pulled_.back() != raw_.back()) pulled_.push_back(raw_.back());
    Tighten();

    corners.push_back(start3);
    for (size_t i = 1; i + 1 < pulled_.size(); ++i) {
        corners.push_back({pulled_[i].x, GroundHeight(pulled_[i]), pulled_[i].y});
    }
    const glm::vec2 end = pulled_.back();
    corners.push_back(complete ? goal3 : glm::vec3(end.x, GroundHeight(end), end.y));
    return complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// The grid's corners are cell centres; pull each corner towards the straight line between its
// neighbours for as long as both legs stay clear, so the path wraps tightly around what it
// passes. Corners that turn out to be unneeded are dropped.
void NavMesh::Tighten() {
    // A corner whose two neighbours and itself stayed as they were in the last pass would
    // come out the same again: it is skipped (settled_ marks the corners moved or next to a
    // change, which are the ones worked on).
    settled_.assign(pulled_.size(), 0);
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (size_t i = 1; i + 1 < pulled_.size();) {
            if (pass > 0 && settled_[i]) {
                ++i;
                continue;
            }
            const glm::vec2 a = pulled_[i - 1];
            const glm::vec2 b = pulled_[i + 1];
            if (Clear(a, b, TOLERANCE)) {
                pulled_.erase(pulled_.begin() + static_cast<std::ptrdiff_t>(i));
                settled_.erase(settled_.begin() + static_cast<std::ptrdiff_t>(i));
                settled_[i - 1] = 0;
                if (i < settled_.size()) settled_[i] = 0;
                changed = true;
                continue;
            }
            const glm::vec2 c = pulled_[i];
            const glm::vec2 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            const glm::vec2 m = len2 > 0.0f ? a + ab * std::clamp(glm::dot(c - a, ab) / len2, 0.0f, 1.0f) : a;
            float lo = 0.0f;
            float hi = 1.0f;
            // Clear(a, p) && Clear(p, b), with the ends a and b tested on the ground once.
            const bool endsOnGround = OnGround(a, TOLERANCE) && OnGround(b, TOLERANCE);
            for (int k = 0; k < 14; ++k) {
                const float mid = 0.5f * (lo + hi);
                const glm::vec2 p = c + (m - c) * mid;
                const bool clear = endsOnGround && OnGround(p, TOLERANCE) && NoBlockerNear(a, p, TOLERANCE) &&
                                   NoBlockerNear(p, b, TOLERANCE);
                (clear ? lo : hi) = mid;
            }
            const glm::vec2 moved = c + (m - c) * lo;
            if (moved != c) {
                pulled_[i] = moved;
                settled_[i - 1] = 0;
                settled_[i] = 0;
                if (i + 1 < settled_.size()) settled_[i + 1] = 0;
                changed = true;
            } else {
                settled_[i] = 1;
            }
            ++i;
        }
        if (!changed) break;
    }
}

}  // namespace engine
