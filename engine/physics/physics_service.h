#pragma once
// The engine's physics: one PhysicsWorld per engine, the colliders in it, and
// the two fixed-step hooks that keep it in step with the scene: the physics
// sync (every collider follows its transform and layer) and the contact
// events (trigger and collision enters, raised on both objects). Made on
// first use through Engine::Service<PhysicsService>(); main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;

class PhysicsService final : public EngineService {
public:
    explicit PhysicsService(Engine& engine);
    Engine& Owner() const { return engine_; }
    ~PhysicsService() override;

    // The current engine's service, made if needed. Throws NotSupportedError without an engine.
    static PhysicsService& Current();

    PhysicsWorld& World() noexcept { return world_; }

    // Moves the shapes of the colliders whose transform or layer changed since
    // the last sync (see MarkForSync) to their current pose, layer and
    // settings. Runs in every fixed step; call it to query poses set since.
    void SyncTransforms();
    // Queues a registered collider for the next sync; queuing twice does nothing.
    void MarkForSync(Collider& collider);
    // Whether queries through Physics sync first. False unless set.
    bool AutoSyncTransforms() const noexcept { return autoSync_; }
    void SetAutoSyncTransforms(bool sync) noexcept { autoSync_ = sync; }

    // The collider a shape's handle stands for, or nullptr once it is gone.
    Collider* ColliderOf(std::uint64_t handle) const;

    // Called by colliders as they become active and enabled, and stop being so.
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    void RaiseContactEvents();

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    // The registered colliders by the slot of their object id, so that a hit's
    // handle finds its collider without a type check.
    std::vector<Collider*> bySlot_;
    std::vector<Collider*> toSync_, syncing_;
    std::vector<ContactEvent> pending_;
    std::vector<Ref<Component>> listenersA_, listenersB_;
    std::uint64_t syncHook_ = 0, eventsHook_ = 0;
    bool autoSync_ = false;
};

}  // namespace engine
