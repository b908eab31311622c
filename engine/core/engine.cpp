#include "engine/core/engine.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
constexpr double kFixedStepEpsilon = 1e-9;
}  // namespace

Engine::Engine(std::unique_ptr<Platform> platform, EngineOptions options)
    : platform_(std::move(platform)), previous_(gCurrent) {
    if (!platform_) throw MissingArgumentError("platform", "An engine needs a platform to run on.");
    gCurrent = this;
    if (options.seedRandom) Random::InitState(options.randomSeed);
}

Engine::~Engine() {
    // Scenes first (their components may still use services), newest first.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    if (dontDestroyScene_) UnloadSceneNow(*dontDestroyScene_);
    // Templates outside every scene: never awoken, so no hooks run.
    std::vector<GameObject*> rest;
    for (auto& [id, object] : objects_)
        if (!object->GetTransform().Parent()) rest.push_back(object.get());
    for (GameObject* object : rest) DestroyObjectNow(*object);
    objects_.clear();
    hooks_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    contentLoader_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw NotSupportedError("No engine is running; create an engine::Engine first.");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() noexcept { return gCurrent; }

bool Engine::Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogCurrentException(where);
        return false;
    }
}

std::uint64_t Engine::AddHook(FrameHook stage, int order, std::string name, std::function<void()> fn) {
    std::uint64_t id = nextHookId_++;
    hooks_.push_back(Hook{id, stage, order, std::move(name), std::move(fn)});
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
    return id;
}

void Engine::RemoveHook(std::uint64_t id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::RunHooks(FrameHook stage) {
    std::vector<std::uint64_t> ids;
    for (const Hook& h : hooks_)
        if (h.stage == stage) ids.push_back(h.id);
    for (std::uint64_t id : ids) {
        // Looked up again: an earlier hook may have removed this one.
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;
        auto fn = it->fn;
        std::string where = "frame hook " + it->name;
        try {
            fn();
        } catch (...) {
            LogCurrentException(where);
        }
    }
}

void Engine::Frame(double dt) {
    if (dt < 0) dt = 0;
    ++frameCount_;
    realtime_ += dt;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    double clamped = std::min(dt, maximumDeltaTime_);
    deltaTime_ = clamped * timeScale_;
    time_ += deltaTime_;

    platform_->PumpEvents();
    RunHooks(FrameHook::Input);
    CompleteSceneOps();
    StartComponents();
    FixedSteps(deltaTime_);
    CallOnActive(&Component::Update, "Update");
    RunHooks(FrameHook::Update);
    CallOnActive(&Component::LateUpdate, "LateUpdate");
    RunHooks(FrameHook::LateUpdate);
    FlushDestroyQueue();
    if (platform_->Renders()) {
        RunHooks(FrameHook::Render);
        platform_->Present();
    }
}

const std::vector<Component*>& Engine::ActiveComponents() {
    if (activeListVersion_ != structureVersion_) {
        activeComponents_.clear();
        ForEachActiveComponent([&](Component& c) { activeComponents_.push_back(&c); });
        activeListVersion_ = structureVersion_;
    }
    return activeComponents_;
}

void Engine::StartComponents() {
    std::vector<Ref<Component>> pending;
    for (Component* c : ActiveComponents())
        if (!c->started_) pending.emplace_back(c);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        ComponentLifecycle::Call(*c, &Component::Start, "Start");
    }
}

void Engine::CallOnActive(void (Component::*hook)(), const char* hookName) {
    std::vector<Ref<Component>> snapshot(ActiveComponents().begin(), ActiveComponents().end());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        ComponentLifecycle::Call(*c, hook, hookName);
    }
}

void Engine::FixedSteps(double scaledDt) {
    fixedAccumulator_ += scaledDt;
    while (fixedAccumulator_ + kFixedStepEpsilon >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        CallOnActive(&Component::FixedUpdate, "FixedUpdate");
        RunHooks(FrameHook::FixedStep);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

namespace {
void VisitTree(GameObject& object, const std::function<void(GameObject&)>& fn) {
    fn(object);
    for (Transform* child : object.GetTransform().Children()) VisitTree(child->GetGameObject(), fn);
}
}  // namespace

std::vector<GameObject*> Engine::AllSceneObjects() {
    std::vector<GameObject*> out;
    auto visitScene = [&](Scene& scene) {
        for (GameObject* root : scene.roots_) VisitTree(*root, [&](GameObject& o) { out.push_back(&o); });
    };
    for (auto& scene : scenes_) visitScene(*scene);
    if (dontDestroyScene_) visitScene(*dontDestroyScene_);
    return out;
}

void Engine::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    for (GameObject* object : AllSceneObjects()) {
        if (!object->ActiveInHierarchy()) continue;
        for (auto& c : object->components_)
            if (c->IsActiveAndEnabled()) fn(*c);
    }
}

std::size_t Engine::SceneRank(const Scene* scene) const noexcept {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == scene) return i;
    if (scene && scene == dontDestroyScene_.get()) return scenes_.size();
    return scenes_.size() + 1;
}

GameObject& Engine::AdoptObject(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    objects_.emplace(ref.Id(), std::move(object));
    return ref;
}

void Engine::QueueDestroy(Object& object) { destroyQueue_.push_back(object.Id()); }

void Engine::FlushDestroyQueue() {
    // Destroying may queue more (OnDestroy calling Destroy): drain until empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : queue) {
            Object* object = Object::Find(id);
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

namespace {
void TeardownTree(GameObject& object) {
    std::vector<Ref<Component>> components;
    for (auto& c : object.Components()) components.emplace_back(c.get());
    for (auto& ref : components)
        if (auto* c = ref.Get()) ComponentLifecycle::Teardown(*c);
    ComponentLifecycle::Teardown(object.GetTransform());
    std::vector<Ref<Transform>> children(object.GetTransform().Children().begin(),
                                         object.GetTransform().Children().end());
    for (auto& child : children)
        if (auto* t = child.Get()) TeardownTree(t->GetGameObject());
}

void CollectTree(GameObject& object, std::vector<ObjectId>& ids) {
    ids.push_back(object.Id());
    for (Transform* child : object.GetTransform().Children()) CollectTree(child->GetGameObject(), ids);
}
}  // namespace

void Engine::DestroyObjectNow(GameObject& object) {
    Ref<GameObject> ref(&object);
    if (object.ActiveInHierarchy()) ComponentLifecycle::DeactivateTree(object);
    TeardownTree(object);
    if (!ref) return;  // a hook destroyed it at once
    object.GetTransform().DetachFromParent();
    std::vector<ObjectId> ids;
    CollectTree(object, ids);
    MarkStructureChanged();
    // Children are freed with their ids; every Ref to them reads empty from here on.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto found = objects_.find(*it);
        if (found == objects_.end()) continue;
        auto owned = std::move(found->second);
        objects_.erase(found);
        owned->GetTransform().children_.clear();
        owned.reset();
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return;
    GameObject& object = component.GetGameObject();
    Ref<Component> ref(&component);
    ComponentLifecycle::Teardown(component);
    if (!ref) return;
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
        MarkStructureChanged();
        owned.reset();
    }
}

void Engine::UnloadSceneNow(Scene& scene) {
    scene.loaded_ = false;
    // Roots in reverse order; each root's tree is torn down and freed.
    while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
    if (&scene == dontDestroyScene_.get()) {
        dontDestroyScene_.reset();
        return;
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    auto owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == owned.get()) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    MarkStructureChanged();
}

void Engine::CompleteSceneOps() {
    if (pendingSceneOps_.empty()) return;
    auto ops = std::move(pendingSceneOps_);
    pendingSceneOps_.clear();
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, Scene*>> done;
    for (auto& pending : ops) {
        if (pending.unload) {
            Scene* target = pending.unload;
            bool known = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == target; });
            if (known) UnloadSceneNow(*target);
            done.emplace_back(pending.op, nullptr);
            continue;
        }
        if (!pending.op->error_.empty()) {
            done.emplace_back(pending.op, nullptr);
            continue;
        }
        std::unique_ptr<Scene> scene(new Scene(pending.name, pending.path, nextSceneHandle_++));
        bool ok = true;
        try {
            if (!contentLoader_) throw NotSupportedError("No scene content loader is installed.");
            contentLoader_->LoadSceneContent(pending.path, *scene);
        } catch (const std::exception& e) {
            ok = false;
            pending.op->error_ = e.what();
            Log::Error(std::string("Scene '") + pending.name + "' could not be loaded: " + e.what());
        }
        if (!ok) {
            // Nothing of a bad file stays: free whatever the loader made.
            while (!scene->roots_.empty()) DestroyObjectNow(*scene->roots_.back());
            done.emplace_back(pending.op, nullptr);
            continue;
        }
        if (pending.mode == LoadSceneMode::Single) {
            while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
        }
        Scene* raw = scene.get();
        raw->loaded_ = true;
        scenes_.push_back(std::move(scene));
        if (pending.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = raw;
        MarkStructureChanged();
        auto roots = raw->roots_;
        std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
        for (auto& root : rootRefs)
            if (auto* r = root.Get()) ComponentLifecycle::ActivateTree(*r);
        pending.op->scene_ = raw;
        done.emplace_back(pending.op, raw);
    }
    for (auto& [op, scene] : done) {
        op->done_ = true;
        op->completed_.Invoke();
        op->completed_.RemoveAllListeners();
    }
}

}  // namespace engine
