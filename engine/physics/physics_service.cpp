#include "engine/physics/physics_service.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_settings.h"

namespace engine {
namespace {

std::size_t SlotOfHandle(std::uint64_t handle) { return static_cast<std::size_t>(handle & 0xffffffffu); }

// Every component of the collider's object, taken before any is called (into
// a list kept between events, so that raising one allocates nothing).
void CollectListeners(const Collider& collider, std::vector<Ref<Component>>& listeners) {
    listeners.clear();
    for (const auto& component : collider.GetGameObject().Components()) listeners.emplace_back(component.get());
}

template <class Call>
void Notify(const std::vector<Ref<Component>>& listeners, const char* hook, const Call& call) {
    for (const Ref<Component>& ref : listeners) {
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        try {
            call(*component);
        } catch (...) {
            LogCurrentException(std::string(component->TypeName()) + "." + hook + " of '" + component->ObjectName() +
                                "'");
        }
    }
}

}  // namespace

PhysicsService::PhysicsService(Engine& engine) : engine_(engine), world_(PhysicsSettings::CollisionMatrix()) {
    syncHook_ = engine_.AddHook(FrameHook::FixedStep, hook_order::kPhysicsSync, "physics sync",
                                [this] { SyncTransforms(); });
    eventsHook_ = engine_.AddHook(FrameHook::FixedStep, hook_order::kPhysicsEvents, "physics events",
                                  [this] { RaiseContactEvents(); });
}

PhysicsService::~PhysicsService() {
    engine_.RemoveHook(syncHook_);
    engine_.RemoveHook(eventsHook_);
    // Colliders still registered (their engine went away without tearing
    // them down) leave the world while it still exists.
    for (Collider* collider : colliders_) {
        collider->LeaveWorld(*this);
        collider->service_ = nullptr;
    }
}

PhysicsService& PhysicsService::Current() { return Engine::Current().Service<PhysicsService>(); }

void PhysicsService::Register(Collider& collider) {
    collider.registryIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    const std::size_t slot = SlotOfHandle(collider.Id());
    if (slot >= bySlot_.size()) bySlot_.resize(std::max(slot + 1, 2 * bySlot_.size()), nullptr);
    bySlot_[slot] = &collider;
}

void PhysicsService::MarkForSync(Collider& collider) {
    if (collider.syncPending_ || collider.service_ != this) return;
    collider.syncPending_ = true;
    toSync_.push_back(&collider);
}

void PhysicsService::Unregister(Collider& collider) {
    if (collider.syncPending_) {
        collider.syncPending_ = false;
        toSync_.erase(std::remove(toSync_.begin(), toSync_.end(), &collider), toSync_.end());
        syncing_.erase(std::remove(syncing_.begin(), syncing_.end(), &collider), syncing_.end());
    }
    const std::size_t slot = SlotOfHandle(collider.Id());
    if (slot < bySlot_.size() && bySlot_[slot] == &collider) bySlot_[slot] = nullptr;
    const std::size_t index = collider.registryIndex_;
    if (index >= colliders_.size() || colliders_[index] != &collider) return;
    colliders_[index] = colliders_.back();
    colliders_[index]->registryIndex_ = index;
    colliders_.pop_back();
}

Collider* PhysicsService::ColliderOf(std::uint64_t handle) const {
    const std::size_t slot = SlotOfHandle(handle);
    if (slot < bySlot_.size()) {
        Collider* collider = bySlot_[slot];
        if (collider && collider->Id() == handle) return collider;
    }
    // Not a registered collider (none has a shape in the world): whatever object the handle names.
    return dynamic_cast<Collider*>(Object::Find(handle));
}

void PhysicsService::SyncTransforms() {
    if (toSync_.empty()) return;
    // A sync may queue colliders again (a controller's capsule follows its transform).
    syncing_.swap(toSync_);
    for (std::size_t i = 0; i < syncing_.size(); ++i) {
        Collider* collider = syncing_[i];
        collider->syncPending_ = false;
        collider->SyncWithTransform(*this);
    }
    syncing_.clear();
}

void PhysicsService::RaiseContactEvents() {
    // A copy: listeners may change the world, and with it the update's list.
    const std::vector<ContactEvent>& events = world_.UpdateContacts();
    if (events.empty()) return;  // the usual step
    pending_ = events;
    for (const ContactEvent& event : pending_) {
        const Ref<Collider> a(ColliderOf(event.handleA));
        const Ref<Collider> b(ColliderOf(event.handleB));
        // A listener of an earlier event may have switched either side off.
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        CollectListeners(*a, listenersA_);
        CollectListeners(*b, listenersB_);
        const auto& toA = listenersA_;
        const auto& toB = listenersB_;
        if (event.kind == ContactEvent::Kind::TriggerEnter) {
            Notify(toA, "OnTriggerEnter", [&](Component& c) { if (b) c.OnTriggerEnter(*b); });
            Notify(toB, "OnTriggerEnter", [&](Component& c) { if (a) c.OnTriggerEnter(*a); });
        } else {
            const ContactPoint contactOnA{event.point, event.normal, event.distance};
            const Collision onA(*b, std::span(&contactOnA, 1));
            const glm::vec3 pointOnA = event.point + event.normal * event.distance;
            const ContactPoint contactOnB{pointOnA, -event.normal, event.distance};
            const Collision onB(*a, std::span(&contactOnB, 1));
            Notify(toA, "OnCollisionEnter", [&](Component& c) { if (b) c.OnCollisionEnter(onA); });
            Notify(toB, "OnCollisionEnter", [&](Component& c) { if (a) c.OnCollisionEnter(onB); });
        }
    }
}

}  // namespace engine
