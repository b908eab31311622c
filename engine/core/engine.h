#pragma once
// Engine: one world and its frame loop. Exactly one engine is current at a
// time (the last one made); static facades (SceneManager, Time, Find...) act
// on it. Destroying the engine tears every scene down (OnDisable, OnDestroy).
//
// Frame(dt):
//   1 platform events, then the Input hooks (input state, gestures, UI pointer events)
//   2 pending scene loads and unloads complete (Awake/OnEnable of new objects, completion events)
//   3 Start of components that have not started
//   4 fixed steps: the scaled, clamped dt is accumulated; while a whole fixed
//     delta time is due: FixedUpdate of components, then the FixedStep hooks
//     (fixed-update tweens, physics sync, trigger and collision events)
//   5 Update of components, then the Update hooks (task continuations, frame tweens)
//   6 LateUpdate of components, then the LateUpdate hooks
//   7 the destroy queue is flushed
//   8 the Render hooks, when the platform draws
// Hooks and components added during a pass run from the next pass.
//
// What a frame costs follows what there is to do, not what exists: each of
// Start, FixedUpdate, Update and LateUpdate walks a list of only the enabled
// components that need it (kept in the stable object order as components are
// enabled, disabled and destroyed and as objects move in the hierarchy), and
// finds by type go through the engine's ComponentIndex. Once a level runs, a
// frame allocates nothing in the engine itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component_index.h"
#include "engine/core/object.h"
#include "engine/core/platform.h"
#include "engine/core/scene_manager.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class AsyncOperation;
class SceneContentLoader;

enum class FrameHook { Input, FixedStep, Update, LateUpdate, Render };

// Conventional hook orders within a stage, lowest first.
namespace hook_order {
inline constexpr int kInput = 100;
inline constexpr int kGestures = 200;
inline constexpr int kUiEvents = 300;
inline constexpr int kFixedTweens = 100;
inline constexpr int kPhysicsSync = 200;
inline constexpr int kPhysicsEvents = 300;
inline constexpr int kTasks = 100;
inline constexpr int kFrameTweens = 200;
inline constexpr int kRenderCameras = 100;
inline constexpr int kRenderUi = 200;
}  // namespace hook_order

// Engine services: per-engine singletons made on first use (physics world,
// task scheduler, tween manager...). They are destroyed with the engine after
// its scenes, in reverse order of creation.
class EngineService {
public:
    virtual ~EngineService() = default;
};

struct EngineOptions {
    // Seeds the shared random source when set.
    bool seedRandom = false;
    std::uint64_t randomSeed = 0;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Platform> platform, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws NotSupportedError when none exists.
    static Engine& Current();
    static Engine* CurrentOrNull() noexcept;

    Platform& GetPlatform() noexcept { return *platform_; }

    // Runs one frame of `dt` seconds of real time.
    void Frame(double dt);

    // Destroys every scene, newest first, and every object outside them, now
    // (OnDisable and OnDestroy run as for any destruction); the services stay
    // until the engine goes. The destructor begins with it; an owner calls it
    // first when it has work between the two (the game sends its last batch of
    // analytics after its scenes are gone and before the store closes). Not
    // from inside a frame.
    void DestroyAllObjects();

    // True while a scene load or unload waits to complete in a coming frame.
    bool HasPendingSceneOps() const noexcept { return !pendingSceneOps_.empty(); }

    // Adds a hook; returns an id for RemoveHook. Hooks of one stage run by
    // order, then by age. A hook added while hooks run runs from the next
    // stage run on; a hook removed while hooks run does not run again.
    std::uint64_t AddHook(FrameHook stage, int order, std::string name, std::function<void()> fn);
    void RemoveHook(std::uint64_t id);

    // Every component of this engine by type (FindObjectOfType goes through it).
    ComponentIndex& Index() noexcept { return index_; }

    // A service is found through a slot number per type (no hashing per call).
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        services_.emplace(std::type_index(typeid(T)), std::move(service));
        serviceOrder_.push_back(std::type_index(typeid(T)));
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = &ref;
        return ref;
    }
    template <class T>
    T* FindService() noexcept {
        const std::size_t slot = ServiceSlot<T>();
        return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
    }

    // Calls fn(component) on every active-and-enabled component of the loaded
    // scenes, in stable order (scene load order, then hierarchy order).
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);
    // Every live GameObject of the loaded scenes in that order (inactive ones included).
    std::vector<GameObject*> AllSceneObjects();

    // Marks the hierarchy or component list as changed.
    void MarkStructureChanged() noexcept { ++structureVersion_; }
    // Objects changed places in the stable order (a new parent, a new sibling
    // index, another scene): the frame's component lists are sorted again.
    void MarkHierarchyReordered() noexcept;
    // Grows whenever objects, components, parents, sibling order, activation
    // or scenes change; caches derived from the hierarchy compare it.
    std::uint64_t StructureVersion() const noexcept { return structureVersion_; }
    // The place of a scene in the stable object order: loaded scenes by load
    // order, then the scene of objects that survive loads, then everything else.
    std::size_t SceneRank(const Scene* scene) const noexcept;

    // Runs `fn`, logging an exception that escapes it as "Exception in <where>: ...".
    static bool Guard(const char* where, const std::function<void()>& fn);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class ComponentLifecycle;
    friend class Time;
    friend void Destroy(Object* object);
    friend void DestroyImmediate(Object* object);

    struct Hook {
        std::uint64_t id;
        FrameHook stage;
        int order;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };
    // The components one frame pass calls. `entries` is in the stable object
    // order; components enabled since the last flush wait in `pending`. An
    // entry of a component that was disabled stays until the next flush (it
    // is skipped), one of a freed component is recognised by its id.
    struct PassEntry {
        Component* component;
        ObjectId id;
    };
    struct ComponentPass {
        std::uint8_t bit = 0;  // in Component::listed_
        std::vector<PassEntry> entries;
        std::vector<PassEntry> pending;
        bool compact = false;  // some entry's component was disabled or destroyed
        bool resort = false;   // objects moved in the order
    };
    enum PassKind : std::size_t { kStartPass, kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
    struct PendingSceneOp {
        std::shared_ptr<AsyncOperation> op;
        std::string path;  // load: the resolved path
        std::string name;
        LoadSceneMode mode;
        Scene* unload = nullptr;
    };

    void RunHooks(FrameHook stage);
    void CompleteSceneOps();
    void StartComponents();
    void FixedSteps(double scaledDt);
    void CallOnActive(ComponentPass& pass, void (Component::*hook)(), const char* hookName);
    void FlushDestroyQueue();
    void ApplyHookChanges();
    void IndexHookStages() noexcept;
    // Brings a pass's entries up to date: enabled components (for Start, those not started yet).
    void FlushPass(ComponentPass& pass) {
        if (pass.compact || pass.resort || !pass.pending.empty()) FlushPassChanges(pass);  // most frames: nothing to do
    }
    void FlushPassChanges(ComponentPass& pass);
    bool Belongs(const ComponentPass& pass, const Component& component) const noexcept;
    // Called by the lifecycle as a component becomes active and enabled, and stops being so.
    void Enlist(Component& component);
    void NoteDisabled(const Component& component) noexcept;

    GameObject& AdoptObject(std::unique_ptr<GameObject> object);
    void QueueDestroy(Object& object);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadSceneNow(Scene& scene);

    std::unique_ptr<Platform> platform_;

    // Object ownership: every GameObject, scene or template.
    std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects_;

    // Scenes in load order; the survive-loads scene is kept apart.
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroyScene_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<PendingSceneOp> pendingSceneOps_;
    std::unique_ptr<SceneContentLoader> contentLoader_;
    bool isEditor_ = false;

    std::vector<Hook> hooks_;
    // Where each stage's hooks begin in hooks_ (the last entry is its size); kept by IndexHookStages.
    static constexpr std::size_t kHookStages = static_cast<std::size_t>(FrameHook::Render) + 1;
    std::size_t hookStageBegin_[kHookStages + 1] = {};
    std::vector<Hook> addedHooks_;  // added while hooks ran
    int hookRunDepth_ = 0;
    bool hooksRemoved_ = false;
    std::uint64_t nextHookId_ = 1;

    ComponentIndex index_;
    ComponentPass passes_[kPassCount];
    std::vector<PassEntry> startWork_;

    template <class T>
    static std::size_t ServiceSlot() noexcept {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    static std::size_t NextServiceSlot() noexcept;

    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::vector<EngineService*> serviceSlots_;  // by ServiceSlot<T>()

    std::vector<ObjectId> destroyQueue_;

    std::uint64_t structureVersion_ = 1;

    // Time.
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, realtime_ = 0;
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02;
    float timeScale_ = 1.0f;
    double maximumDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;

    Engine* previous_ = nullptr;
};

}  // namespace engine
