// The running game world: loaded scenes, the lifecycle scheduler and the frame loop.
// It is the one place that decides when components are created, enabled, started,
// updated, disabled and destroyed, and in which order:
//   - within a phase: scenes in load order, objects depth first (parents before children,
//     children in authored order), components in their order on the object;
//   - teardown (destruction, scene unload): children first, every OnDisable before any
//     OnDestroy, while all other listeners are still subscribed;
//   - frame: input -> due OnStart -> UI events -> OnUpdate -> animation -> navigation ->
//     physics triggers -> render -> end of frame (destructions, then scene loads).
// An exception escaping any step is logged with the object's path and aborts that step only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

enum class FramePhase { Input, UiEvents, Animation, Navigation, Physics, Render, Count };

// Result of an asynchronous unload; done once the scene is gone.
struct AsyncOperation {
    bool isDone = false;
};

class World {
public:
    // Fills a new scene: the builder creates the scene's root objects detached (their
    // components are constructed and configured, but no lifecycle step has run yet).
    // Returning false means the scene could not be built; the load is then abandoned.
    using SceneBuilder = std::function<bool(int buildIndex, const std::string& name,
                                            std::vector<std::unique_ptr<SceneObject>>& roots)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run (there is one at a time); null when none exists. Kept inside the
    // object system: code that has a component or an object reaches the world through it and
    // passes it on, so nothing depends on which world happens to be current.
    static World* Current();
    // Whether any world exists still (statics that worlds use must outlive them all).
    static bool IsAnyAlive() { return Current() != nullptr; }

    // Scenes by build index: names[i] is scene i.
    void SetSceneList(std::vector<std::string> names) { sceneNames_ = std::move(names); }
    const std::vector<std::string>& sceneList() const { return sceneNames_; }
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }

    // ---- frame loop
    void Step(double unscaledDelta);
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // ---- objects
    // A new active object in the active scene (or under `parent`).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Puts a detached tree into the world (under `parent`, or as a root of `scene`, or of the
    // active scene) and runs creation and enabling for the whole tree before returning.
    SceneObject* Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Disables and removes the object (or component) at the end of the current frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Marks a root object to survive every later scene load.
    void DontDestroyOnLoad(SceneObject* object);

    // ---- scenes
    // Queued until the end of the frame. Of the single loads asked for in one frame only the
    // first is applied (the later ones are dropped with a debug line); a load asked for while
    // loads are being applied, by a component of a scene just loaded, is applied after them.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    // A load asked for and not yet applied: the scene shown now is about to go.
    bool SceneLoadPending() const { return !loadQueue_.empty(); }
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(int buildIndex) const;
    // Applies destructions and scene loads now (what the end of a frame does). Used at boot.
    void FlushEndOfFrame();
    // True when `scene` is one of this world's loaded scenes.
    bool Owns(const Scene& scene) const;

    // ---- search over all loaded scenes, hierarchy order, skipping objects being destroyed
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& scene : scenes_) {
            for (const auto& root : scene->roots()) {
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& scene : scenes_) {
            for (const auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // Objects whose path from their root ends with `path` (names joined by "/").
    std::vector<SceneObject*> FindByPath(std::string_view path, bool includeInactive) const;
    // Calls `fn` for every object of every loaded scene in hierarchy order.
    void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

    // ---- app events, delivered to every enabled component
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    void SendAppQuit();
    // Trigger events for the physics module, delivered to every enabled component of `to`.
    void SendTriggerEnter(SceneObject& to, Collider& other);
    void SendTriggerExit(SceneObject& to, Collider& other);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Runs `fn`, logging an escaping exception against `where`; returns false if one escaped.
    static bool Guard(const Component* where, const char* step, const std::function<void()>& fn);

private:
    friend class SceneObject;
    friend class Component;

    struct LoadRequest {
        int buildIndex;
        LoadSceneMode mode;
    };
    struct UnloadRequest {
        int buildIndex;
        int64_t requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    // Shared, so that a phase walks a snapshot of its hooks: a hook may add or remove hooks
    // (itself too) while the phase runs; added ones run from the next frame, removed ones not
    // again.
    struct Hook {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };

    // Lifecycle helpers.
    void Activate(SceneObject& root);
    void Deactivate(SceneObject& root);
    void CreateAndEnable(Component& c);
    void DisableComponent(Component& c);
    void Teardown(std::vector<SceneObject*> roots);
    void CollectSubtree(SceneObject& root, std::vector<Handle<Component>>& out, bool activeOnly) const;
    void RecomputeActive(SceneObject& root, bool parentActive);
    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void ProcessDestroys();
    void ApplyLoad(const LoadRequest& request);
    void ApplyUnload(UnloadRequest& request);
    void RemoveScene(Scene* scene);
    Scene& PersistentScene();
    template <class Fn>
    void ForEachEnabled(Fn&& fn);

    std::vector<std::string> sceneNames_;
    SceneBuilder sceneBuilder_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::deque<LoadRequest> loadQueue_;
    // The batch of loads being applied: how many of the queue's first entries belong to it,
    // and whether it has applied a single load (a later one in it is dropped).
    size_t loadsLeftInBatch_ = 0;
    bool batchHadSingleLoad_ = false;
    std::vector<UnloadRequest> unloadQueue_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<std::shared_ptr<Hook>> hooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 1;
    // Reused every frame, so the loop does not allocate.
    std::vector<Handle<Component>> scratch_;
    std::vector<std::shared_ptr<Hook>> hookScratch_;
    bool quitRequested_ = false;
    World* previous_ = nullptr;
};

}  // namespace engine
