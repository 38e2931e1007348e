/*
 * Runs component callbacks for a tree of scene objects and drives one frame from input to
 * end-of-frame work. Activate, Deactivate and Teardown first collect handles to the affected
 * components, then call them one by one through GuardCall, rechecking each handle because a
 * callback may change or free what comes later. Destroy, LoadScene and UnloadSceneAsync only queue
 * work. FlushEndOfFrame applies it, destructions first, then due unloads, then loads, so objects
 * are not freed halfway through an update walk. The flags created_, enabledCalled_ and started_ on
 * a component record which callbacks it has had and keep them paired.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <exception>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectPath.h"

namespace engine {
namespace {

// The innermost living world. Each world remembers the one it replaced in previous_ and puts it
// back on destruction, so nested worlds must be destroyed in reverse order of construction.
World* gCurrent = nullptr;

// Guards against a scene that requests a load of itself from its creation step forever.
constexpr int kMaxEndOfFrameRounds = 64;

// Takes the callable as a template parameter, so the per-frame calls need no std::function
// wrapper. With a null `where` the log line names the engine: a hook throwing "boom" gives
// "<engine> frame phase: boom".
template <class Fn>
bool GuardCall(const Component* where, const char* step, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(where ? where->Describe() : "<engine>") + " " + step + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(where ? where->Describe() : "<engine>") + " " + step + ": unknown error");
    }
    return false;
}

}  // namespace

World::World() : previous_(gCurrent) {
    gCurrent = this;
    // The clock is static and shared, so constructing a world restarts it for everything that
    // reads Time.
    Time::Reset();
}

World::~World() {
    // Roots of all scenes go into one Teardown call, so each OnDisable in the world comes before
    // the first OnDestroy. The world is still current and its scenes still exist while these
    // callbacks run.
    std::vector<SceneObject*> roots;
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) roots.push_back(root.get());
    }
    Teardown(roots);
    scenes_.clear();
    gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

bool World::Guard(const Component* where, const char* step, const std::function<void()>& fn) {
    return GuardCall(where, step, fn);
}

// ---------------------------------------------------------------- lifecycle

void World::RecomputeActive(SceneObject& root, bool parentActive) {
    // Only the flags change here; no callback runs. A child with activeSelf_ true under an
    // inactive parent gets false, and so does everything below it.
    root.activeInHierarchy_ = parentActive && root.activeSelf_;
    for (const auto& child : root.children_) RecomputeActive(*child, root.activeInHierarchy_);
}

// Lists parents before children, as handles rather than pointers, because callbacks run from the
// list may free components further along.
void World::CollectSubtree(SceneObject& root, std::vector<Handle<Component>>& out, bool activeOnly) const {
    // Cutting off the whole branch is right only while activeInHierarchy_ is up to date, so
    // RecomputeActive has to run before an activeOnly walk.
    if (activeOnly && !root.activeInHierarchy_) return;
    for (const auto& c : root.components_) out.emplace_back(c.get());
    for (const auto& child : root.children_) CollectSubtree(*child, out, activeOnly);
}

void World::CreateAndEnable(Component& c) {
    // A listener that hears a component of a torn-down tree go (its OnDisable or OnDestroy)
    // may switch something of that tree on again; it stays off, and is freed without ever
    // having been enabled twice.
    if (c.tornDown_) return;
    // The flag is set before the call, so a nested Activate from inside OnCreate, or an OnCreate
    // that throws, does not lead to a second run. A component with enabled_ false still gets
    // OnCreate once its object is active; it only misses OnEnable.
    if (!c.created_) {
        c.created_ = true;
        GuardCall(&c, "OnCreate", [&] { c.OnCreate(); });
    }
    // The creation step may have disabled or deactivated it.
    if (c.enabled_ && !c.enabledCalled_ && !c.pendingDestroy_ && c.owner_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        GuardCall(&c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// Calls OnDisable only to match an earlier OnEnable. Clearing the flag first makes a nested or
// repeated call do nothing.
void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    GuardCall(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::Activate(SceneObject& root) {
    // A root counts as having an active parent only if it belongs to a scene, so a detached tree
    // stays inactive and none of its components are created.
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : root.scene_ != nullptr;
    RecomputeActive(root, parentActive);
    std::vector<Handle<Component>> list;
    CollectSubtree(root, list, true);
    for (const auto& h : list) {
        Component* c = h.get();
        // An OnCreate or OnEnable earlier in the list may have switched this object off or freed
        // the component, so both are checked again just before the call.
        if (c && c->owner_->activeInHierarchy_) CreateAndEnable(*c);
    }
}

void World::Deactivate(SceneObject& root) {
    std::vector<Handle<Component>> list;
    // Collects the whole subtree whatever its flags; DisableComponent passes over the components
    // that were never enabled.
    CollectSubtree(root, list, false);
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : root.scene_ != nullptr;
    RecomputeActive(root, parentActive);
    // Children are disabled before parents, the reverse of activation. A component whose object
    // was switched on again by an earlier OnDisable is left enabled.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Component* c = it->get();
        if (c && !c->owner_->activeInHierarchy_) DisableComponent(*c);
    }
}

// Ends the life of whole trees and frees them. The roots come as a separate vector because the
// owning lists shrink while this runs.
void World::Teardown(std::vector<SceneObject*> roots) {
    std::vector<Handle<Component>> list;
    std::vector<Handle<SceneObject>> handles;
    for (SceneObject* root : roots) {
        CollectSubtree(*root, list, false);
        handles.emplace_back(root);
    }
    // A parent with components a and b and a child with c is collected as a, b, c and torn down as
    // c, b, a.
    std::reverse(list.begin(), list.end());
    // All components are marked before the first callback. CreateAndEnable then refuses them, even
    // if a listener switches part of the tree on.
    for (const auto& h : list) {
        if (Component* c = h.get()) c->tornDown_ = true;
    }
    for (const auto& h : list) {
        if (Component* c = h.get()) DisableComponent(*c);
    }
    for (const auto& h : list) {
        Component* c = h.get();
        // Components that never had OnCreate, such as those on objects that were never active, get
        // no OnDestroy. Clearing created_ first stops a nested teardown from calling it again.
        if (c && c->created_) {
            c->created_ = false;
            GuardCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    for (const auto& h : handles) {
        SceneObject* o = h.get();
        if (!o) continue;  // an OnDestroy destroyed it already, with its whole subtree
        YANDREL_ASSERT_OR_CONTINUE(o->parent_ || o->scene_,
                                   "World.Teardown(): " + o->Path() + " is neither a child nor a root");
        // The parent is tested first because children carry a scene_ too; only an object without a
        // parent sits in the scene's own root list.
        auto& siblings = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == o; });
        YANDREL_ASSERT_OR_CONTINUE(it != siblings.end(),
                                   "World.Teardown(): " + o->Path() + " is missing from its parent's list");
        siblings.erase(it);  // frees the whole subtree
    }
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return Attach(std::make_unique<SceneObject>(std::move(name)), parent);
}

// Takes ownership of a detached tree. With a parent, the tree joins the parent's scene and the
// `scene` argument does not choose the place.
SceneObject* World::Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent, Scene* scene) {
    YANDREL_ASSERT_OR_RETURN(tree, "World.Attach(): no tree given", nullptr);
    SceneObject* raw = tree.get();
    const bool placed = raw->parent_ || raw->scene_;
    // Its parent or scene owns it already: letting go of it here would free it twice.
    if (placed) static_cast<void>(tree.release());
    YANDREL_ASSERT_OR_RETURN(!placed, "World.Attach(): " + raw->Path() + " is already part of a scene", nullptr);
    YANDREL_ASSERT_OR_RETURN(!parent || parent->world() == this,
                             "World.Attach(): the parent " + parent->Path() + " is not in this world", nullptr);
    YANDREL_ASSERT_OR_RETURN(!scene || Owns(*scene),
                             "World.Attach(): the scene \"" + scene->name() + "\" is not loaded here", nullptr);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(tree));
        // The scene is set on the whole tree before activation, so that OnCreate and OnEnable
        // already see where their object lives.
        raw->SetSceneRecursive(parent->scene_);
    } else {
        if (!scene) scene = activeScene_;
        if (!scene) {
            // A world without any scene gets an untitled one, so code and tests can create objects.
            scenes_.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
            scene = activeScene_ = scenes_.back().get();
        }
        raw->parent_ = nullptr;
        scene->roots_.push_back(std::move(tree));
        raw->SetSceneRecursive(scene);
    }
    // A world matrix cached while the tree was detached would be wrong under its new parent.
    raw->transform_.MarkDirty();
    if (parent ? parent->activeInHierarchy_ : true) {
        Activate(*raw);
    } else {
        // Under an inactive parent no callback runs now; the components are created when Activate
        // later reaches them.
        RecomputeActive(*raw, false);
    }
    return raw;
}

// Only flags and queues the object; ProcessDestroys frees it. The flag makes a second request
// harmless, and the handle copes with the object going earlier along with its parent.
void World::Destroy(SceneObject* object) {
    if (!object || object->pendingDestroySelf_) return;
    object->pendingDestroySelf_ = true;
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    // This flag also keeps CreateAndEnable from enabling the component while it waits to be
    // removed.
    component->pendingDestroy_ = true;
    destroyComponents_.emplace_back(component);
}

Scene& World::PersistentScene() {
    if (!persistentScene_) {
        // Made on first use and put at the front, so its objects come first in every walk over
        // scenes_. Existing Scene pointers stay valid, since the vector moves only the owning
        // pointers.
        scenes_.insert(scenes_.begin(), std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1));
        persistentScene_ = scenes_.front().get();
    }
    return *persistentScene_;
}

// Moves the whole tree: given a child, it climbs to the root first. Activity does not change, so
// no lifecycle callback runs.
void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object || !object->scene_) return;
    while (object->parent_) object = object->parent_;
    Scene* from = object->scene_;
    Scene& to = PersistentScene();
    if (from == &to) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == object; });
    YANDREL_ASSERT_OR_RETURN(it != roots.end(), "World.DontDestroyOnLoad(): " + object->Path() +
                                                    " is missing from the roots of " + from->name());
    // Ownership moves to the new list before the erase, which then removes an empty pointer and
    // frees nothing.
    to.roots_.push_back(std::move(*it));
    roots.erase(it);
    object->SetSceneRecursive(&to);
}

void World::ProcessDestroys() {
    std::vector<Handle<SceneObject>> objects;
    // Swapping leaves an empty queue for requests made by the callbacks below; FlushEndOfFrame
    // finds those in its next round.
    objects.swap(destroyObjects_);
    for (const auto& h : objects) {
        if (SceneObject* o = h.get()) Teardown({o});
    }
    std::vector<Handle<Component>> components;
    // Taken only after the objects are gone, so component requests made during their teardown are
    // handled in this same pass.
    components.swap(destroyComponents_);
    for (const auto& h : components) {
        Component* c = h.get();
        if (!c) continue;
        DisableComponent(*c);
        if (c->created_) {
            c->created_ = false;
            GuardCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        // The component's own OnDestroy may have led to it being freed, so the handle is asked
        // again before its owner is touched.
        if (!h.get()) continue;
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        YANDREL_ASSERT_OR_CONTINUE(it != list.end(),
                                   "World.ProcessDestroys(): " + c->Describe() + " is missing from its object");
        list.erase(it);
    }
}

// ---------------------------------------------------------------- scenes

Scene* World::FindScene(int buildIndex) const {
    // When a scene was loaded additively more than once, the earliest loaded one is found. The
    // persistent scene is skipped because its index of -1 is no real build index.
    for (const auto& scene : scenes_) {
        if (scene->buildIndex_ == buildIndex && scene.get() != persistentScene_) return scene.get();
    }
    return nullptr;
}

bool World::Owns(const Scene& scene) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
}

// The active scene receives objects attached without a parent or scene, so it must be one that
// this world owns.
void World::SetActiveScene(Scene* scene) {
    YANDREL_CHECK_OR_RETURN(scene && Owns(*scene), "World.SetActiveScene(): the scene is not loaded here");
    activeScene_ = scene;
}

void World::LoadScene(int buildIndex, LoadSceneMode mode) { loadQueue_.push_back(LoadRequest{buildIndex, mode}); }

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* scene = FindScene(buildIndex);
    if (!scene) {
        Log::Warning("World.UnloadSceneAsync(): scene " + std::to_string(buildIndex) + " is not loaded");
        // With nothing to unload the operation is already done, so a caller that waits on it does
        // not hang.
        op->isDone = true;
        return op;
    }
    scene->unloading_ = true;
    // The frame number delays the unload: asked for in frame 10, it is applied at the end of frame
    // 11 at the earliest.
    unloadQueue_.push_back(UnloadRequest{buildIndex, Time::FrameCount(), op});
    return op;
}

void World::RemoveScene(Scene* scene) {
    std::vector<SceneObject*> roots;
    // Teardown erases from roots_, so it needs its own copy of the pointers.
    for (const auto& root : scene->roots_) roots.push_back(root.get());
    Teardown(roots);
    // A single load can remove a scene whose unload is still queued; its waiters are told here.
    for (auto& req : unloadQueue_) {
        if (req.buildIndex == scene->buildIndex_) req.op->isDone = true;
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == scene; });
    YANDREL_ASSERT_OR_RETURN(it != scenes_.end(),
                             "World.RemoveScene(): the scene \"" + scene->name() + "\" is not loaded here");
    scenes_.erase(it);
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // The most recently loaded remaining scene takes over. With the persistent scene, 3 and 5
        // loaded, removing the active 3 makes 5 active; if only the persistent scene is left,
        // there is no active scene.
        for (auto r = scenes_.rbegin(); r != scenes_.rend(); ++r) {
            if (r->get() != persistentScene_) {
                activeScene_ = r->get();
                break;
            }
        }
    }
}

void World::ApplyLoad(const LoadRequest& request) {
    const int index = request.buildIndex;
    const char* modeName = request.mode == LoadSceneMode::Single ? "single" : "additive";
    if (index < 0 || index >= static_cast<int>(sceneNames_.size())) {
        Log::Error("World.LoadScene(): no scene with build index " + std::to_string(index));
        return;
    }
    const std::string& name = sceneNames_[index];
    // The new roots are built before anything old is touched, so a failed build leaves the running
    // scenes alone. Without a builder the scene loads empty.
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (sceneBuilder_ && !sceneBuilder_(index, name, roots)) {
        Log::Error("World.LoadScene(): scene " + std::to_string(index) + " \"" + name +
                   "\" could not be built; the loaded scenes stay as they are");
        return;
    }

    if (request.mode == LoadSceneMode::Single) {
        std::vector<SceneObject*> old;
        std::vector<Scene*> oldScenes;
        for (const auto& scene : scenes_) {
            if (scene.get() == persistentScene_) continue;
            oldScenes.push_back(scene.get());
            for (const auto& root : scene->roots_) old.push_back(root.get());
        }
        // Tears down all old scenes together, so that no OnDestroy in one scene runs before an
        // OnDisable in another. RemoveScene then drops the scenes and clears whatever callbacks
        // attached to them meanwhile.
        Teardown(old);
        for (Scene* scene : oldScenes) RemoveScene(scene);
    }

    scenes_.push_back(std::make_unique<Scene>(*this, name, index));
    Scene* scene = scenes_.back().get();
    if (request.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
    std::vector<SceneObject*> added;
    for (auto& root : roots) {
        added.push_back(root.get());
        root->parent_ = nullptr;
        root->SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(root));
    }
    Log::Info("World: scene " + std::to_string(index) + " \"" + name + "\" loaded (" + modeName + ")");
    // Activation waits until all roots are in the scene, so an OnCreate in the first root can
    // already find objects in the last.
    for (SceneObject* root : added) {
        if (Handle<SceneObject>(root)) Activate(*root);
    }
}

void World::ApplyUnload(UnloadRequest& request) {
    Scene* scene = nullptr;
    for (const auto& s : scenes_) {
        // Requiring unloading_ protects a scene with the same index that was loaded after the
        // request; it has not been marked.
        if (s->buildIndex_ == request.buildIndex && s->unloading_ && s.get() != persistentScene_) scene = s.get();
    }
    if (scene) {
        const std::string name = scene->name_;
        RemoveScene(scene);
        Log::Info("World: scene " + std::to_string(request.buildIndex) + " \"" + name + "\" unloaded");
    }
    request.op->isDone = true;
}

// Does one piece of work per round and then starts over, so destructions caused by an unload or a
// load are finished before the next load is applied.
void World::FlushEndOfFrame() {
    // Loads left over from an earlier flush (past the round limit) join this frame's batch.
    loadsLeftInBatch_ = 0;
    // Every kind of work uses up a round, a dropped load included, so the limit is on total steps
    // and not just on loads.
    for (int round = 0; round < kMaxEndOfFrameRounds; ++round) {
        if (!destroyObjects_.empty() || !destroyComponents_.empty()) {
            ProcessDestroys();
            continue;
        }
        auto due = std::find_if(unloadQueue_.begin(), unloadQueue_.end(),
                                [](const UnloadRequest& r) { return r.requestFrame < Time::FrameCount(); });
        if (due != unloadQueue_.end()) {
            UnloadRequest req = *due;
            unloadQueue_.erase(due);
            ApplyUnload(req);
            continue;
        }
        if (!loadQueue_.empty()) {
            // The loads queued when this batch began were asked for together (in one frame,
            // or while the batch before was being applied); those asked for while this batch
            // is being applied form the next one, applied after it.
            if (loadsLeftInBatch_ == 0) {
                // Say single 1, single 2 and additive 3 are queued: the batch is 3, scene 1 loads,
                // 2 is dropped, 3 is added. A single load of 4 requested by scene 1 falls outside
                // the count, opens a new batch and is applied.
                loadsLeftInBatch_ = loadQueue_.size();
                batchHadSingleLoad_ = false;
            }
            LoadRequest req = loadQueue_.front();
            loadQueue_.pop_front();
            --loadsLeftInBatch_;
            // One single load per batch: two taps on two buttons in one frame must not load
            // one scene and at once replace it with the other.
            if (req.mode == LoadSceneMode::Single && batchHadSingleLoad_) {
                Log::Debug("World: single load of scene " + std::to_string(req.buildIndex) +
                           " dropped: a single load asked for before it in the same frame was applied");
                continue;
            }
            if (req.mode == LoadSceneMode::Single) batchHadSingleLoad_ = true;
            ApplyLoad(req);
            continue;
        }
        return;
    }
    Log::Warning("World: scene loads keep requesting further loads; the rest waits for the next frame");
}

// ---------------------------------------------------------------- frame

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Ids are shared by all phases, which is why RemovePhaseHook needs no phase. They start at 1,
    // so a caller can use 0 for "no hook".
    const int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back(std::make_shared<Hook>(Hook{id, std::move(hook)}));
    return id;
}

// An id that is unknown or already removed is ignored.
void World::RemovePhaseHook(int id) {
    for (auto& list : hooks_) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;  // a phase walking a snapshot skips it from now on
            list.erase(it);
            return;
        }
    }
}

void World::RunPhase(FramePhase phase) {
    // The snapshot keeps every hook of the walk alive, even one removed by an earlier hook
    // or by itself. A hook that runs a phase itself finds the shared buffer taken and walks
    // its own copy.
    std::vector<std::shared_ptr<Hook>> snapshot;
    snapshot.swap(hookScratch_);
    const auto& list = hooks_[static_cast<int>(phase)];
    snapshot.assign(list.begin(), list.end());
    for (const auto& hook : snapshot) {
        if (!hook->removed) GuardCall(nullptr, "frame phase", hook->fn);
    }
    snapshot.clear();
    // Hands the larger buffer back for the next phase, since a nested RunPhase may have left its
    // own there.
    if (snapshot.capacity() > hookScratch_.capacity()) snapshot.swap(hookScratch_);
}

namespace {

// Appends the components that pass `pred` and sit on active objects, parents first. An inactive
// object ends the walk for its whole branch.
template <class Pred>
void CollectActive(const SceneObject& o, std::vector<Handle<Component>>& out, Pred&& pred) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (pred(*c)) out.emplace_back(c.get());
    }
    for (const auto& child : o.children()) CollectActive(*child, out, pred);
}

}  // namespace

// Gives OnStart to enabled components that have not had it. The list is fixed before the first
// call, so a component enabled by an OnStart waits for the next frame.
void World::RunStarts() {
    scratch_.clear();
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            CollectActive(*root, scratch_, [](const Component& c) { return c.enabledCalled_ && !c.started_; });
        }
    }
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Component* c = scratch_[i].get();
        if (!c || c->started_ || !c->enabledCalled_) continue;
        // Set before the call, so an OnStart that throws is not repeated every frame.
        c->started_ = true;
        GuardCall(c, "OnStart", [c] { c->OnStart(); });
    }
}

void World::RunUpdates() {
    scratch_.clear();
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            // Requiring started_ means that a component enabled after RunStarts, say by a UI
            // event, gets its first OnUpdate next frame, after its OnStart.
            CollectActive(*root, scratch_, [](const Component& c) { return c.enabledCalled_ && c.started_; });
        }
    }
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Component* c = scratch_[i].get();
        // An earlier OnUpdate may have disabled this component, which then misses the rest of the
        // frame.
        if (!c || !c->enabledCalled_) continue;
        GuardCall(c, "OnUpdate", [c] { c->OnUpdate(); });
    }
}

// The clock moves first so that all phases read the same frame values, and the flush comes last so
// that rendering still sees objects destroyed during this frame.
void World::Step(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunPhase(FramePhase::Input);
    RunStarts();
    RunPhase(FramePhase::UiEvents);
    RunUpdates();
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Render);
    FlushEndOfFrame();
}

// ---------------------------------------------------------------- search and events

std::vector<SceneObject*> World::FindByPath(std::string_view path, bool includeInactive) const {
    const std::vector<std::string_view> parts = SplitObjectPath(path);
    std::vector<SceneObject*> found;
    // An empty path would pass the comparison below for every object, so it is answered with no
    // match.
    if (parts.empty()) return found;
    ForEachObject([&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        if (o.IsPendingDestroy()) return;
        const SceneObject* cur = &o;
        // Compares from the last name upwards: for "Canvas/Button" the object must be named Button
        // and its parent Canvas, at whatever depth they sit. Running out of parents before names
        // is a mismatch.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!cur || cur->name() != *it) return;
            cur = cur->parent();
        }
        found.push_back(&o);
    });
    return found;
}

// Walks the live child and root lists, so `fn` must not add, move or free objects. Collect them
// first, as FindByPath does, and change them afterwards.
void World::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        fn(o);
        for (const auto& child : o.children_) walk(*child);
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) walk(*root);
    }
}

// Collects first and delivers afterwards, so handlers may alter the hierarchy. A component
// disabled by an earlier handler is passed over, and one enabled meanwhile is not told.
template <class Fn>
void World::ForEachEnabled(Fn&& fn) {
    std::vector<Handle<Component>> list;
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            CollectActive(*root, list, [](const Component& c) { return c.enabledCalled_; });
        }
    }
    for (const auto& h : list) {
        Component* c = h.get();
        if (c && c->enabledCalled_) fn(*c);
    }
}

void World::SendAppPause(bool paused) {
    ForEachEnabled([&](Component& c) { GuardCall(&c, "OnAppPause", [&] { c.OnAppPause(paused); }); });
}

void World::SendAppFocus(bool focused) {
    ForEachEnabled([&](Component& c) { GuardCall(&c, "OnAppFocus", [&] { c.OnAppFocus(focused); }); });
}

void World::SendAppQuit() {
    ForEachEnabled([&](Component& c) { GuardCall(&c, "OnAppQuit", [&] { c.OnAppQuit(); }); });
}

void World::SendTriggerEnter(SceneObject& to, Collider& other) {
    std::vector<Handle<Component>> list;
    // Handles are copied because a handler may add or remove components on this same object.
    for (const auto& c : to.components_) list.emplace_back(c.get());
    for (const auto& h : list) {
        Component* c = h.get();
        if (c && c->enabledCalled_) GuardCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
}

void World::SendTriggerExit(SceneObject& to, Collider& other) {
    std::vector<Handle<Component>> list;
    for (const auto& c : to.components_) list.emplace_back(c.get());
    for (const auto& h : list) {
        Component* c = h.get();
        // A component disabled between enter and exit does not hear the exit, so state set in
        // OnTriggerEnter has to be reset in its OnDisable as well.
        if (c && c->enabledCalled_) GuardCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
}

}  // namespace engine
