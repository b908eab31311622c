#include "engine/core/engine.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/component_index.h"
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
    for (std::size_t i = 0; i < kPassCount; ++i) passes_[i].bit = static_cast<std::uint8_t>(1u << i);
    if (options.seedRandom) Random::InitState(options.randomSeed);
}

Engine::~Engine() {
    // Scenes first (their components may still use services).
    DestroyAllObjects();
    hooks_.clear();
    IndexHookStages();
    // Newest first. A service's destructor may still look for others: each
    // slot empties as its service goes, and one made again meanwhile goes next.
    while (!serviceOrder_.empty()) {
        const std::type_index type = serviceOrder_.back();
        serviceOrder_.pop_back();
        auto found = services_.find(type);
        if (found == services_.end()) continue;
        std::unique_ptr<EngineService> service = std::move(found->second);
        services_.erase(found);
        std::replace(serviceSlots_.begin(), serviceSlots_.end(), service.get(), static_cast<EngineService*>(nullptr));
        service.reset();
    }
    contentLoader_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

void Engine::DestroyAllObjects() {
    // Newest scene first.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    if (dontDestroyScene_) UnloadSceneNow(*dontDestroyScene_);
    // Templates outside every scene: never awoken, so no hooks run.
    std::vector<GameObject*> rest;
    for (auto& [id, object] : objects_)
        if (!object->GetTransform().Parent()) rest.push_back(object.get());
    for (GameObject* object : rest) DestroyObjectNow(*object);
    objects_.clear();
}

Engine& Engine::Current() {
    if (!gCurrent) throw NotSupportedError("No engine is running; create an engine::Engine first.");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() noexcept { return gCurrent; }

std::size_t Engine::NextServiceSlot() noexcept {
    static std::size_t next = 0;
    return next++;
}

bool Engine::Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogCurrentException(where);
        return false;
    }
}

namespace {
bool HookBefore(const auto& a, const auto& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
}
}  // namespace

std::uint64_t Engine::AddHook(FrameHook stage, int order, std::string name, std::function<void()> fn) {
    std::uint64_t id = nextHookId_++;
    Hook hook{id, stage, order, std::move(name), std::move(fn)};
    if (hookRunDepth_ > 0) {
        // The running hooks' list stays as it is until they are done.
        addedHooks_.push_back(std::move(hook));
        return id;
    }
    hooks_.insert(std::upper_bound(hooks_.begin(), hooks_.end(), hook, HookBefore<Hook, Hook>), std::move(hook));
    IndexHookStages();
    return id;
}

void Engine::RemoveHook(std::uint64_t id) {
    auto added = std::find_if(addedHooks_.begin(), addedHooks_.end(), [&](const Hook& h) { return h.id == id; });
    if (added != addedHooks_.end()) {
        addedHooks_.erase(added);
        return;
    }
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) return;
    if (hookRunDepth_ > 0) {
        // Its function may be the one running: it is dropped once the hooks are done.
        it->removed = true;
        hooksRemoved_ = true;
        return;
    }
    hooks_.erase(it);
    IndexHookStages();
}

void Engine::ApplyHookChanges() {
    if (hooksRemoved_) {
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
                     hooks_.end());
        hooksRemoved_ = false;
    }
    for (Hook& hook : addedHooks_)
        hooks_.insert(std::upper_bound(hooks_.begin(), hooks_.end(), hook, HookBefore<Hook, Hook>), std::move(hook));
    addedHooks_.clear();
    IndexHookStages();
}

void Engine::IndexHookStages() noexcept {
    std::size_t i = 0;
    for (std::size_t stage = 0; stage < kHookStages; ++stage) {
        while (i < hooks_.size() && static_cast<std::size_t>(hooks_[i].stage) < stage) ++i;
        hookStageBegin_[stage] = i;
    }
    hookStageBegin_[kHookStages] = hooks_.size();
}

void Engine::RunHooks(FrameHook stage) {
    ++hookRunDepth_;
    // hooks_ keeps its size and order while hooks run (see AddHook and RemoveHook);
    // it is sorted by stage, and hookStageBegin_ says where each stage's run is.
    const auto s = static_cast<std::size_t>(stage);
    const std::size_t end = hookStageBegin_[s + 1];
    for (std::size_t i = hookStageBegin_[s]; i < end; ++i) {
        Hook& hook = hooks_[i];
        if (hook.removed) continue;
        try {
            hook.fn();
        } catch (...) {
            LogCurrentException("frame hook " + hook.name);
        }
    }
    if (--hookRunDepth_ == 0 && (hooksRemoved_ || !addedHooks_.empty())) ApplyHookChanges();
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
    CallOnActive(passes_[kUpdatePass], &Component::Update, "Update");
    RunHooks(FrameHook::Update);
    CallOnActive(passes_[kLateUpdatePass], &Component::LateUpdate, "LateUpdate");
    RunHooks(FrameHook::LateUpdate);
    FlushDestroyQueue();
    if (platform_->Renders()) {
        RunHooks(FrameHook::Render);
        platform_->Present();
    }
}

namespace {
// An entry's component may have been freed: its id tells, without touching it.
bool Alive(const Component* component, ObjectId id) noexcept { return Object::Find(id) == component; }
// Up to this many newly enabled components are put in place one by one; more are sorted in.
constexpr std::size_t kInsertOneByOne = 16;
}  // namespace

void Engine::MarkHierarchyReordered() noexcept {
    MarkStructureChanged();
    for (ComponentPass& pass : passes_) pass.resort = true;
}

bool Engine::Belongs(const ComponentPass& pass, const Component& c) const noexcept {
    return c.onEnableCalled_ && !c.destroyed_ && (&pass != &passes_[kStartPass] || !c.started_);
}

void Engine::Enlist(Component& c) {
    if (&c == &c.GetGameObject().GetTransform()) return;  // transforms have no frame calls
    auto enlist = [&](ComponentPass& pass) {
        if (c.listed_ & pass.bit) return;
        c.listed_ |= pass.bit;
        pass.pending.push_back(PassEntry{&c, c.Id()});
    };
    if (!c.started_) enlist(passes_[kStartPass]);
    if (c.frameCallbacks_ & frame_callback::kFixedUpdate) enlist(passes_[kFixedUpdatePass]);
    if (c.frameCallbacks_ & frame_callback::kUpdate) enlist(passes_[kUpdatePass]);
    if (c.frameCallbacks_ & frame_callback::kLateUpdate) enlist(passes_[kLateUpdatePass]);
}

void Engine::NoteDisabled(const Component& c) noexcept {
    for (ComponentPass& pass : passes_)
        if (c.listed_ & pass.bit) pass.compact = true;
}

void Engine::FlushPassChanges(ComponentPass& pass) {
    auto entryBefore = [](const PassEntry& a, const PassEntry& b) {
        return ComponentBefore(*a.component, *b.component);
    };
    if (pass.compact) {
        auto gone = [&](const PassEntry& e) {
            if (!Alive(e.component, e.id)) return true;
            if (Belongs(pass, *e.component)) return false;
            e.component->listed_ &= static_cast<std::uint8_t>(~pass.bit);
            return true;
        };
        pass.entries.erase(std::remove_if(pass.entries.begin(), pass.entries.end(), gone), pass.entries.end());
        pass.compact = false;
    }
    if (!pass.pending.empty()) {
        const bool sortAll = pass.resort || pass.pending.size() > kInsertOneByOne;
        for (const PassEntry& e : pass.pending) {
            if (!Alive(e.component, e.id)) continue;
            if (!Belongs(pass, *e.component)) {
                e.component->listed_ &= static_cast<std::uint8_t>(~pass.bit);
                continue;
            }
            if (sortAll) {
                pass.entries.push_back(e);
            } else {
                pass.entries.insert(std::upper_bound(pass.entries.begin(), pass.entries.end(), e, entryBefore), e);
            }
        }
        pass.pending.clear();
        if (sortAll) pass.resort = true;
    }
    if (pass.resort) {
        std::sort(pass.entries.begin(), pass.entries.end(), entryBefore);
        pass.resort = false;
    }
}

void Engine::StartComponents() {
    ComponentPass& pass = passes_[kStartPass];
    FlushPass(pass);
    if (pass.entries.empty()) return;
    // Components enabled by a Start wait in `pending` for the next frame.
    startWork_.swap(pass.entries);
    for (const PassEntry& e : startWork_) {
        if (!Alive(e.component, e.id)) continue;
        Component* c = e.component;
        c->listed_ &= static_cast<std::uint8_t>(~pass.bit);
        if (c->started_ || !c->onEnableCalled_ || c->destroyed_) continue;
        c->started_ = true;
        ComponentLifecycle::Call(*c, &Component::Start, "Start");
    }
    startWork_.clear();
}

void Engine::CallOnActive(ComponentPass& pass, void (Component::*hook)(), const char* hookName) {
    FlushPass(pass);
    // The entries stay put while the pass runs: newly enabled components wait
    // in `pending`, disabled ones are skipped here and dropped at the next flush.
    const std::size_t count = pass.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PassEntry e = pass.entries[i];
        if (!Alive(e.component, e.id)) continue;
        Component* c = e.component;
        if (!c->started_ || !c->onEnableCalled_ || c->destroyed_) continue;
        ComponentLifecycle::Call(*c, hook, hookName);
    }
}

void Engine::FixedSteps(double scaledDt) {
    fixedAccumulator_ += scaledDt;
    while (fixedAccumulator_ + kFixedStepEpsilon >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        CallOnActive(passes_[kFixedUpdatePass], &Component::FixedUpdate, "FixedUpdate");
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
