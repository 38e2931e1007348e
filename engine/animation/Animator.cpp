/*
 * Plays keyframed clips on a tree of scene objects, driven by a state machine that a controller
 * asset describes. Enabled animators sit in one shared list, and UpdateAll advances each of them:
 * the state's time moves on, events that were passed are sent, at most one transition is taken,
 * and the pose is written. Play jumps to a state and writes its pose at once. Events go through a
 * shared table, filled by AnimationEvents::Register, from component type and name to an operation.
 * Those operations can change or destroy the objects involved, so handles are checked after them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Graphic.h"

YANDREL_REGISTER_ENUM(engine::TrackProperty, {"Position", 0}, {"Scale", 1}, {"Alpha", 2}, {"Sprite", 3},
                      {"Rotation", 4})
YANDREL_REGISTER_RECORD(engine::Keyframe, YFIELD(time), YFIELD(value), YFIELD(vector))
YANDREL_REGISTER_RECORD(engine::SpriteKey, YFIELD(time), YFIELD(sprite))
YANDREL_REGISTER_RECORD(engine::AnimationTrack, YFIELD(path), YFIELD(property), YFIELD(keys), YFIELD(sprites))
YANDREL_REGISTER_RECORD(engine::AnimationEventKey, YFIELD(time), YFIELD(function))
YANDREL_REGISTER_DATA_ASSET(engine::AnimationClip, YFIELD(length), YFIELD(loop), YFIELD(tracks),
                            YFIELD(events))
YANDREL_REGISTER_RECORD(engine::AnimatorParameter, YFIELD(name), YFIELD(defaultValue))
YANDREL_REGISTER_RECORD(engine::AnimatorState, YFIELD(name), YFIELD(clip), YFIELD(length), YFIELD(speed),
                        YFIELD(loop))
YANDREL_REGISTER_ENUM(engine::ConditionMode, {"Greater", 0}, {"Less", 1})
YANDREL_REGISTER_RECORD(engine::TransitionCondition, YFIELD(parameter), YFIELD(mode), YFIELD(threshold))
YANDREL_REGISTER_RECORD(engine::AnimatorTransition, YFIELD(from), YFIELD(to), YFIELD(conditions),
                        YFIELD(hasExitTime), YFIELD(exitTime), YFIELD(duration))
YANDREL_REGISTER_DATA_ASSET(engine::AnimatorController, YFIELD(entryState), YFIELD(parameters),
                            YFIELD(states), YFIELD(transitions))
YANDREL_REGISTER_COMPONENT(engine::Animator, ::engine::MakeField<Self>("controller", &Self::controller_),
                           YFIELD(speed))

namespace engine {
namespace {

// Holds the enabled animators in the order they were enabled, without owning them: OnEnable adds,
// OnDisable removes, UpdateAll walks the list.
std::vector<Animator*>& Animators() {
    static std::vector<Animator*> animators;
    return animators;
}

// Operations by (component type, name); looked up by a name view, so that sending an event
// builds no string (an idle frame allocates nothing, and looping clips send events in them).
struct EventKeyLess {
    using is_transparent = void;
    // Stored keys hold a std::string and lookups a string_view, so the two sides can differ in
    // type. is_transparent is what lets the map's find accept such a key.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        if (a.first != b.first) return a.first < b.first;
        return std::string_view(a.second) < std::string_view(b.second);
    }
};
using EventOperations =
    std::map<std::pair<std::type_index, std::string>, AnimationEvents::Operation, EventKeyLess>;

// Made on first use, so Register may be called during static initialisation, whatever the order of
// the files.
EventOperations& Operations() {
    static EventOperations ops;
    return ops;
}

// Follows child names separated by slashes. An empty path gives the root itself, and a missing
// child ends the walk with null.
SceneObject* FindByRelativePath(SceneObject& root, std::string_view path) {
    SceneObject* o = &root;
    size_t start = 0;
    while (o && start < path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Empty parts are skipped, so "Body//Arm" and "/Body/Arm" both lead to the same object as
        // "Body/Arm".
        if (end > start) o = o->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    return o;
}

// Position within a clip: looping clips wrap, others hold their last frame.
float ClipTime(const AnimationClip& clip, float time) {
    // Without this, a looping clip of zero length would give fmod a zero divisor and yield NaN.
    if (clip.length <= 0.0f) return 0.0f;
    if (clip.loop) {
        // fmod keeps the sign of the time, so negative times need one length added: -0.5 in a clip
        // of 2 becomes 1.5.
        const float t = std::fmod(time, clip.length);
        return t < 0.0f ? t + clip.length : t;
    }
    return std::clamp(time, 0.0f, clip.length);
}

// Linear interpolation of whatever get reads from a key. The keys must not be empty and must
// ascend in time; before the first and after the last, that key's value holds. With 10 at time 1
// and 30 at time 3, t = 1.5 gives k = 0.25 and the value 15.
template <class Get>
auto Sample(const std::vector<Keyframe>& keys, float t, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * k;
        }
    }
    return get(keys.back());
}

// The track of `clip` that moves the same property of the same object, if any.
const AnimationTrack* FindTrack(const AnimationClip& clip, const AnimationTrack& like) {
    for (const AnimationTrack& t : clip.tracks) {
        if (t.property == like.property && t.path == like.path) return &t;
    }
    return nullptr;
}

}  // namespace

// The first of several states with the same name wins; -1 means there is none.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Running OnEnable again starts the new controller from its entry state with default parameters. A
// disabled animator does the same when it is next enabled.
void Animator::SetController(AssetRef<AnimatorController> controller) {
    controller_ = std::move(controller);
    if (IsActiveAndEnabled()) OnEnable();
}

// A positive length on the state overrides that of its clip. 0 means there is no length, and
// callers test for it before dividing.
float Animator::StateLength(int state) const {
    if (!controller_ || state < 0) return 0.0f;
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    if (s.length > 0.0f) return s.length;
    return s.clip ? s.clip->length : 0.0f;
}

// The state's own loop setting, when it has one, overrides that of its clip.
bool Animator::StateLoops(int state) const {
    if (!controller_ || state < 0) return false;
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    if (s.loop) return *s.loop;
    return s.clip ? s.clip->loop : false;
}

// The index also serves for parameters_, which OnEnable fills in the controller's order.
int Animator::FindParameter(std::string_view name) const {
    if (!controller_) return -1;
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::OnEnable() {
    auto& all = Animators();
    // SetController calls this on an animator already in the list, and a second entry would
    // advance it twice per update.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    parameters_.clear();
    state_ = -1;
    time_ = 0.0f;
    fromState_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) parameters_.push_back(p.defaultValue);
    int entry = controller_->FindState(controller_->entryState);
    // An unknown entry name falls back to the first state. With no states at all the index stays
    // -1, and Advance and Apply then do nothing.
    if (entry < 0 && !controller_->states.empty()) entry = 0;
    Enter(entry, 0.0f);
}

void Animator::OnDisable() {
    auto& all = Animators();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The state being left must be copied before state_ and time_ are overwritten. A new fade during a
// running one starts from the current state and drops the older source; a fade of 0 cuts at once.
void Animator::Enter(int state, float time, float fade) {
    fromState_ = fade > 0.0f ? state_ : -1;
    fromTime_ = time_;
    fadeTime_ = 0.0f;
    fadeLength_ = fade;
    state_ = state;
    time_ = time;
}

bool Animator::HasState(std::string_view name) const {
    return controller_ && controller_->FindState(name) >= 0;
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (!controller_) return;
    const int state = controller_->FindState(name);
    if (state < 0) {
        Log::Warning(Describe() + ": Animator.Play(): no state named '" + std::string(name) + "'");
        return;
    }
    // NaN stands for no time given: a state already playing is left alone, another starts at 0.
    // Any real number restarts the state there, so 0.5 in a state 2 seconds long starts it at 1
    // second.
    if (std::isnan(normalizedTime)) {
        if (state == state_) return;  // already playing it: keep running
        normalizedTime = 0.0f;
    }
    Enter(state, normalizedTime * StateLength(state));
    // Shows the new pose now, without waiting for the next UpdateAll.
    Apply();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    info.name = controller_->states[static_cast<size_t>(state_)].name;
    info.length = StateLength(state_);
    info.loop = StateLoops(state_);
    // Not wrapped, so it counts loops too: 5 seconds into a state of 2 seconds reads 2.5.
    info.normalizedTime = info.length > 0.0f ? time_ / info.length : 0.0f;
    return info;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindParameter(name);
    if (i < 0) {
        Log::Warning(Describe() + ": Animator.SetFloat(): parameter '" + std::string(name) +
                     "' does not exist");
        return;
    }
    parameters_[static_cast<size_t>(i)] = value;
}

// An unknown name reads as 0 without a warning. The size test covers a controller set while the
// animator is disabled, when parameters_ has not been refilled yet.
float Animator::GetFloat(std::string_view name) const {
    const int i = FindParameter(name);
    return i < 0 || static_cast<size_t>(i) >= parameters_.size() ? 0.0f : parameters_[static_cast<size_t>(i)];
}

namespace {
// One setting for all animators, read by Advance at each step.
bool gReducedMotion = false;

// Position, scale and rotation count as movement. Alpha and sprite tracks do not, so under reduced
// motion a pure fade is shortened and not jumped over.
bool Moves(const AnimationClip& clip) {
    for (const auto& track : clip.tracks) {
        if (track.property == TrackProperty::Position || track.property == TrackProperty::Scale ||
            track.property == TrackProperty::Rotation)
            return true;
    }
    return false;
}
}  // namespace

void Animator::SetReducedMotion(bool on) {
    gReducedMotion = on;
}

bool Animator::ReducedMotion() {
    return gReducedMotion;
}

// The size is read anew on every turn, so an animator that an event enables, and so appends to the
// list, is still advanced in this pass.
void Animator::UpdateAll(float dt) {
    auto& all = Animators();
    // Index loop: an event may enable or disable animators.
    for (size_t i = 0; i < all.size(); ++i) {
        Animator* a = all[i];
        if (a->IsActiveAndEnabled() && !a->IsPendingDestroy()) a->Advance(dt);
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    const float before = time_;
    float rate = s.speed * speed;
    // dt and the rate are both divisors below, so both must be positive. Looping states keep their
    // normal rate.
    if (gReducedMotion && dt > 0.0f && rate > 0.0f && !StateLoops(state_)) {
        const float length = StateLength(state_);
        if (s.clip && Moves(*s.clip)) {
            // With length 2 and dt 0.016 the rate is 187.5, which moves the time by 3 seconds.
            // Jumping through the time, instead of setting the last pose, lets the events in
            // between still fire and exit times still pass.
            rate = std::max(rate, (length + 1.0f) / dt);  // past the end in this step
        } else if (length / rate > REDUCED_MOTION_SECONDS) {
            // Makes the whole state last REDUCED_MOTION_SECONDS; one that is already shorter keeps
            // its own rate.
            rate = length / REDUCED_MOTION_SECONDS;
        }
    }
    time_ += dt * rate;
    if (fromState_ >= 0) {
        // The old state goes on playing at its own speed while it fades out. The fade itself
        // counts plain dt, so no speed setting alters its duration.
        fromTime_ += dt * controller_->states[static_cast<size_t>(fromState_)].speed * speed;
        fadeTime_ += dt;
        if (fadeTime_ >= fadeLength_) fromState_ = -1;
    }
    // An event's operation may destroy this animator, so no member may be touched afterwards until
    // the handle has been checked.
    const Handle<Component> self(this);
    FireEvents(before, time_);
    if (!self) return;

    const float length = StateLength(state_);
    // A state without a length counts as finished, so exit times up to 1 pass at once.
    const float normalized = length > 0.0f ? time_ / length : 1.0f;
    // The order of the list is the priority: the first transition that passes is taken, and the
    // rest wait for a later step.
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != "Any" && t.from != s.name) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        // With neither an exit time nor a condition, nothing would ever hold the transition back,
        // so it is not taken.
        if (!t.hasExitTime && t.conditions.empty()) continue;
        bool pass = true;
        for (const auto& c : t.conditions) {
            const float v = GetFloat(c.parameter);
            // Every condition must hold. Both comparisons are strict, so a value equal to the
            // threshold passes neither.
            pass = pass && (c.mode == ConditionMode::Greater ? v > c.threshold : v < c.threshold);
        }
        if (!pass) continue;
        const int target = controller_->FindState(t.to);
        // Skipping the current state keeps a transition from "Any" from restarting its own target
        // at every step while its conditions hold.
        if (target < 0 || target == state_) continue;
        Enter(target, 0.0f, t.duration);
        break;
    }
    // Comes after the transitions, so a state entered in this step is posed in the same step.
    Apply();
}

// Takes unwrapped state times. The interval leaves out its start and includes its end, so an event
// on the border of two steps is sent once. Time that stands still or runs backwards sends nothing.
void Animator::FireEvents(float from, float to) {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    if (!s.clip || s.clip->events.empty() || to <= from) return;
    const AnimationClip& clip = *s.clip;
    const float length = clip.length;
    if (length <= 0.0f) return;
    // Walk the clip cycles that (from, to] crosses.
    const float firstCycle = clip.loop ? std::floor(from / length) : 0.0f;
    const float lastCycle = clip.loop ? std::floor(to / length) : 0.0f;
    const Handle<Component> self(this);
    // A clip that does not loop has just cycle 0. For a looping clip of length 2, a step from 1.9
    // to 4.2 covers cycles 0 to 2, and an event at 0.1 is sent for 2.1 and 4.1.
    for (float cycle = firstCycle; cycle <= lastCycle; cycle += 1.0f) {
        for (const auto& e : clip.events) {
            const float at = cycle * length + e.time;
            if (at > from && at <= to) {
                if (!AnimationEvents::Send(object(), e.function)) {
                    Log::Warning(Describe() + ": animation event '" + e.function + "' has no receiver");
                }
                // The operation may have destroyed this animator, and the loop must not go on with
                // it.
                if (!self) return;
            }
        }
    }
}

// Writes only what the current clip has tracks for. A property that only the fading clip animates
// keeps its last value.
void Animator::Apply() {
    if (!controller_ || state_ < 0) return;
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float t = ClipTime(clip, time_);
    // While a cross-fade runs, the old state's pose weighs 1 - fade.
    const AnimationClip* from = nullptr;
    float fromT = 0.0f;
    float fade = 1.0f;
    if (fromState_ >= 0 && fadeLength_ > 0.0f) {
        from = controller_->states[static_cast<size_t>(fromState_)].clip.get();
        if (from) fromT = ClipTime(*from, fromTime_);
        // 0.1 seconds into a fade of 0.4 gives 0.25: a quarter of the new pose and three quarters
        // of the old.
        fade = std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f);
    }
    const auto vector = [](const Keyframe& k) { return k.vector; };
    // Position, scale and rotation go through this blend. Alpha and sprites take the new clip's
    // value from the first step of the fade.
    const auto blended = [&](const AnimationTrack& track) {
        const glm::vec3 now = Sample(track.keys, t, vector);
        const AnimationTrack* old = from ? FindTrack(*from, track) : nullptr;
        // Sample reads the first key without a check, so an old track without keys must be ruled
        // out here.
        if (!old || old->keys.empty()) return now;
        return Sample(old->keys, fromT, vector) * (1.0f - fade) + now * fade;
    };
    for (const AnimationTrack& track : clip.tracks) {
        // Looked up at each Apply, so children may come and go; a missing one only skips its
        // track.
        SceneObject* target = FindByRelativePath(object(), track.path);
        if (!target) continue;
        switch (track.property) {
            case TrackProperty::Position:
                if (!track.keys.empty()) target->transform().SetLocalPosition(blended(track));
                break;
            case TrackProperty::Scale:
                if (!track.keys.empty()) target->transform().SetLocalScale(blended(track));
                break;
            case TrackProperty::Rotation:
                // Angles mix as numbers: limbs swing through small angles, where that is
                // indistinguishable from mixing the rotations themselves.
                if (!track.keys.empty()) target->transform().SetLocalEulerAngles(blended(track));
                break;
            case TrackProperty::Alpha: {
                if (track.keys.empty()) break;
                const float a = Sample(track.keys, t, [](const Keyframe& k) { return k.value; });
                // Only alpha is replaced, so a colour set elsewhere survives. A Graphic takes
                // precedence over a SpriteRenderer on the same object.
                if (auto* g = target->GetComponent<Graphic>()) {
                    Color c = g->color();
                    c.a = a;
                    g->SetColor(c);
                } else if (auto* sr = target->GetComponent<SpriteRenderer>()) {
                    Color c = sr->color();
                    c.a = a;
                    sr->SetColor(c);
                }
                break;
            }
            case TrackProperty::Sprite: {
                const SpriteKey* current = nullptr;
                for (const auto& k : track.sprites) {
                    // Sprites switch and do not blend: the last listed key at or before t wins,
                    // with a small tolerance for rounding. Before the first key, the first sprite
                    // is shown.
                    if (k.time <= t + 1e-6f) current = &k;
                }
                if (!current && !track.sprites.empty()) current = &track.sprites.front();
                if (!current) break;
                if (auto* image = target->GetComponent<Image>()) {
                    if (!(image->sprite() == current->sprite)) image->SetSprite(current->sprite);
                } else if (auto* sr = target->GetComponent<SpriteRenderer>()) {
                    if (!(sr->sprite() == current->sprite)) sr->SetSprite(current->sprite);
                }
                break;
            }
        }
    }
}

// Registering the same type and name again replaces the earlier operation.
void AnimationEvents::Register(std::type_index type, std::string name, Operation op) {
    Operations()[{type, std::move(name)}] = std::move(op);
}

bool AnimationEvents::Send(SceneObject& object, std::string_view name) {
    auto& ops = Operations();
    bool any = false;
    // A snapshot of the components, since an operation may add or remove some; on the stack
    // for the usual few.
    constexpr size_t kOnStack = 16;
    Handle<Component> onStack[kOnStack];
    std::vector<Handle<Component>> onHeap;
    const size_t count = object.components().size();
    Handle<Component>* targets = onStack;
    if (count > kOnStack) {
        onHeap.resize(count);
        targets = onHeap.data();
    }
    // Handles, not pointers: one operation may destroy a component whose turn is still to come,
    // and its handle then yields null.
    for (size_t i = 0; i < count; ++i) targets[i] = Handle<Component>(object.components()[i].get());
    for (size_t i = 0; i < count; ++i) {
        Component* c = targets[i].get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // typeid gives the component's actual class, so an operation registered for a base class
        // is not found for a class derived from it.
        auto it = ops.find(std::make_pair(std::type_index(typeid(*c)), name));
        if (it == ops.end()) continue;
        // Set before the call: the result says that a receiver exists, not that its operation
        // succeeded.
        any = true;
        World::Guard(c, "animation event", [&] { it->second(*c); });
    }
    return any;
}

}  // namespace engine
