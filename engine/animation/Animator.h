// Animation controllers. A controller (a JSON data asset) names states, each with a clip
// and a length, an entry state, float parameters and transitions between states on them.
// A clip (also a JSON data asset) has property tracks (local position, local scale, local
// rotation as Euler angles in degrees, the alpha of a graphic or sprite, sprite frames) on the
// animated object or a child found by path, and events that call a named operation on the
// components of the animated object. An Animator runs one controller on its object, on game
// time, in the Animation phase; it is in its entry state from the moment it is enabled. A
// transition with a duration cross-fades: for that long the tracks the two states share are
// mixed from the old state's pose, still running, to the new one's.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TrackProperty { Position, Scale, Alpha, Sprite, Rotation };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;      // alpha
    glm::vec3 vector{0.0f};  // position, scale, rotation (degrees)
};

struct SpriteKey {
    float time = 0.0f;
    AssetRef<Sprite> sprite;
};

struct AnimationTrack {
    std::string path;  // child of the animated object ("" for itself), names joined by "/"
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;
    std::vector<SpriteKey> sprites;
};

struct AnimationEventKey {
    float time = 0.0f;
    std::string function;
};

struct AnimationClip {
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;
};

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.0f;
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    float length = 0.0f;  // seconds; 0 takes the clip's length
    float speed = 1.0f;
    // The clip's own loop flag unless set here.
    std::optional<bool> loop;
};

enum class ConditionMode { Greater, Less };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Greater;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "Any"
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized
    float duration = 0.0f;  // seconds of cross-fade; 0 switches at once
};

struct AnimatorController {
    std::string entryState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
};

struct AnimatorStateInfo {
    std::string_view name;
    float length = 0.0f;          // seconds
    float normalizedTime = 0.0f;  // whole cycles plus the phase
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
    YANDREL_REFLECT
public:
    const AssetRef<AnimatorController>& controller() const { return controller_; }
    void SetController(AssetRef<AnimatorController> controller);
    float speed = 1.0f;

    // Plays a state from a normalized time (0 the start, 1 the end; above 1 counts cycles).
    // Without a time, asking for the state it is already in keeps it running.
    void Play(std::string_view state, int layer = 0, float normalizedTime = NAN);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasState(std::string_view name) const;

    // Advances every enabled animator by `dt` seconds of game time.
    static void UpdateAll(float dt);
    // Reduced motion (the player's setting): a state that does not loop runs to its end in one
    // step when its clip moves, scales or turns something, and within REDUCED_MOTION_SECONDS
    // otherwise (a fade); its events still fire, in their order. Looping states (a figure's
    // walk or idle) run as authored.
    static constexpr float REDUCED_MOTION_SECONDS = 0.15f;
    static void SetReducedMotion(bool on);
    static bool ReducedMotion();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(int state, float time, float fade = 0.0f);
    void Advance(float dt);
    void Apply();
    void FireEvents(float from, float to);
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    int FindParameter(std::string_view name) const;

    AssetRef<AnimatorController> controller_;
    int state_ = -1;
    float time_ = 0.0f;  // seconds into the state
    // The state being faded out (-1 when none), its time, and the fade's progress.
    int fromState_ = -1;
    float fromTime_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeLength_ = 0.0f;
    std::vector<float> parameters_;
};

// Named operations that animation events can call on a component type.
class AnimationEvents {
public:
    using Operation = std::function<void(Component&)>;
    static void Register(std::type_index type, std::string name, Operation op);
    // Calls `name` on every component of `object` that offers it; false when none did.
    static bool Send(SceneObject& object, std::string_view name);
};

}  // namespace engine

// In a component's .cpp: YANDREL_ANIMATION_EVENT(yandrel::Foo, EmitSomething)
#define YANDREL_ANIMATION_EVENT(Type, Method)                                                        \
    static const bool YANDREL_CAT(kYandrelAnimationEvent, __LINE__) =                                \
        (::engine::AnimationEvents::Register(                                                        \
             typeid(Type), #Method, [](::engine::Component& c) { static_cast<Type&>(c).Method(); }), \
         true);
