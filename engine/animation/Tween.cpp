/*
 * Runs values from a start to an end over time, keeping each running tween in a slot of one shared
 * pool. A slot is reused once its tween ends, and its generation number tells a caller's old
 * handle from the tween that now lives there. Each update first advances the clocks and writes
 * eased values, setting aside the tweens that have reached their end, then finishes those in start
 * order. Setters and completion actions may start or kill tweens while this happens, which is why
 * they run from local copies and why slots are checked again afterwards.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

// In seconds: a tween of 0.5 counts as finished from an elapsed time of about 0.4999.
constexpr float kTimeTolerance = 1e-4f;

struct TweenSlot {
    // Starts at 1 so that a default handle, with index 0 and generation 0, doesn't match the first
    // slot.
    uint32_t generation = 1;
    bool active = false;
    bool startedThisStep = false;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    // Tells a tween that belongs to nothing from one whose target has been destroyed; the handle
    // is empty in both cases.
    bool hasTarget = false;
    Handle<Object> target;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    uint64_t order = 0;  // start order, for completion order
    std::function<void(float)> setter;
    std::function<void()> onComplete;
};

// Remembers the generation as well as the index, since the slot may be released or reused before
// its turn to complete comes.
struct Due {
    uint32_t index;
    uint32_t generation;
    uint64_t order;
};

struct TweenPool {
    std::deque<TweenSlot> slots;  // a deque: starting a tween inside a setter moves no slot
    std::vector<uint32_t> free;
    std::vector<Due> completing;  // scratch for one step
    uint64_t nextOrder = 0;
    bool updating = false;
};

TweenPool& P() {
    static TweenPool pool;
    return pool;
}

TweenSlot* Get(uint32_t index, uint32_t generation) {
    auto& slots = P().slots;
    if (index >= slots.size()) return nullptr;
    TweenSlot& s = slots[index];
    return s.active && s.generation == generation ? &s : nullptr;
}

// Raising the generation makes every handle and pending completion for this tween stale at once.
// Call it only on an active slot, or the index would enter the free list twice.
void Release(uint32_t index) {
    TweenSlot& s = P().slots[index];
    s.active = false;
    ++s.generation;
    s.setter = nullptr;
    s.onComplete = nullptr;
    s.target.reset();
    P().free.push_back(index);
}

// Logs what a callback throws, so that one failing tween doesn't stop the others in the same step.
void Guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Tween ") + what + ": unknown error");
    }
}

void Write(uint32_t index, float t) {
    TweenSlot& s = P().slots[index];
    if (!s.setter) return;
    // From 10 to 20 with OutQuad at t = 0.5, the eased part is 0.75 and the value 17.5.
    const float v = s.from + (s.to - s.from) * Evaluate(s.ease, t);
    // The setter runs from a local, so that it may kill its own tween.
    const uint32_t generation = s.generation;
    std::function<void(float)> setter = std::move(s.setter);
    Guarded("setter", [&] { setter(v); });
    // Put back only if the same tween still runs. After a kill the slot may already hold a new
    // tween, whose own setter must stay.
    if (s.active && s.generation == generation && !s.setter) s.setter = std::move(setter);
}

// Ends a tween at its end value and runs its completion action.
void Complete(uint32_t index) {
    Write(index, 1.0f);
    TweenSlot& s = P().slots[index];
    if (!s.active) return;  // the setter killed it
    auto action = std::move(s.onComplete);
    // Released before the action runs, so the action sees this tween as inactive and may start
    // another in the same slot.
    Release(index);
    if (action) Guarded("completion", action);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::OutBack: {
            // Overshoots before settling: t = 0.5 gives about 1.088, while t = 1 makes u zero and
            // gives exactly 1.
            const float c1 = 1.70158f, c3 = c1 + 1.0f, u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

bool Tween::IsActive() const {
    return Get(index_, generation_) != nullptr;
}

void Tween::Kill(bool complete) {
    if (!Get(index_, generation_)) return;
    if (complete) {
        Complete(index_);
    } else {
        Release(index_);
    }
}

Tween& Tween::OnComplete(std::function<void()> action) {
    // A stale handle changes nothing but is still returned, so chained calls work. A second action
    // replaces the first.
    if (TweenSlot* s = Get(index_, generation_)) s->onComplete = std::move(action);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* s = Get(index_, generation_)) s->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenSlot* s = Get(index_, generation_)) s->unscaled = unscaled;
    return *this;
}

float Tween::elapsed() const {
    const TweenSlot* s = Get(index_, generation_);
    return s ? s->elapsed : 0.0f;
}

float Tween::duration() const {
    const TweenSlot* s = Get(index_, generation_);
    return s ? s->duration : 0.0f;
}

namespace {
bool gReducedMotion = false;
}  // namespace

void Tweens::SetReducedMotion(bool on) {
    gReducedMotion = on;
}

bool Tweens::ReducedMotion() {
    return gReducedMotion;
}

Tween Tweens::To(Handle<Object> target, float from, float to, float duration,
                 std::function<void(float)> setter) {
    // Read only at the start, so a tween already running keeps its length when the setting
    // changes.
    if (gReducedMotion) duration = std::min(duration, REDUCED_MOTION_SECONDS);
    TweenPool& p = P();
    uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    TweenSlot& s = p.slots[index];
    s.active = true;
    // Set only when started from a callback inside Update, which then skips this tween for the
    // rest of that step.
    s.startedThisStep = p.updating;
    s.unscaled = false;
    s.ease = Ease::OutQuad;
    s.hasTarget = static_cast<bool>(target);
    s.target = target;
    s.from = from;
    s.to = to;
    s.duration = std::max(0.0f, duration);
    s.elapsed = 0.0f;
    s.order = p.nextOrder++;
    s.setter = std::move(setter);
    s.onComplete = nullptr;
    return Tween(index, s.generation);
}

Tween Tweens::ScaleUniform(SceneObject& object, float scale, float duration) {
    if (gReducedMotion) duration = 0.0f;
    Handle<SceneObject> o(&object);
    // Holds a handle rather than a reference and looks the object up at each write. All three axes
    // get the value that started from x.
    return To(Handle<Object>(o), object.transform().localScale().x, scale, duration, [o](float s) {
        if (SceneObject* live = o.get()) live->transform().SetLocalScale(glm::vec3(s));
    });
}

void Tweens::KillAll(bool complete) {
    auto& slots = P().slots;
    for (uint32_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].active) continue;
        if (complete) {
            Complete(i);
        } else {
            Release(i);
        }
    }
}

void Tweens::Update(float dt, float unscaledDt) {
    TweenPool& p = P();
    p.updating = true;
    p.completing.clear();
    // Index loop: setters may start tweens, which can grow the pool.
    for (uint32_t i = 0; i < p.slots.size(); ++i) {
        TweenSlot& s = p.slots[i];
        if (!s.active) continue;
        if (s.startedThisStep) {
            s.startedThisStep = false;
            continue;
        }
        if (s.hasTarget && !s.target) {
            Release(i);
            continue;
        }
        s.elapsed += s.unscaled ? unscaledDt : dt;
        // Frame times summed in float fall a hair short of a whole duration.
        if (s.elapsed + kTimeTolerance >= s.duration) {
            s.elapsed = s.duration;
            // Only noted here; the end value is written in the second pass. A zero duration takes
            // this branch too, which keeps the division below from dividing by zero.
            p.completing.push_back({i, s.generation, s.order});
        } else {
            Write(i, s.elapsed / s.duration);
        }
    }
    // Slot order is not start order, because a later tween may have taken a lower, freed slot.
    std::sort(p.completing.begin(), p.completing.end(),
              [](const Due& a, const Due& b) { return a.order < b.order; });
    for (size_t k = 0; k < p.completing.size(); ++k) {
        const uint32_t i = p.completing[k].index;
        TweenSlot& s = p.slots[i];
        // An earlier completion may have killed this one, or destroyed its target.
        if (!s.active || s.generation != p.completing[k].generation) continue;
        if (s.hasTarget && !s.target) {
            Release(i);
            continue;
        }
        Complete(i);
    }
    p.updating = false;
    // Clears the mark on tweens started in slots the first loop had already passed, or by
    // completions; otherwise they would lose the next step too.
    for (auto& s : p.slots) s.startedThisStep = false;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (const auto& s : P().slots) n += s.active ? 1 : 0;
    return n;
}

}  // namespace engine
