#pragma once
// Component: behaviour attached to a GameObject. The engine calls the hooks
// below; only components that are enabled on an object that is active in the
// hierarchy get frame calls.
//
// Order for one component: Awake (once, when it is created on an active
// object, or at the first activation), OnEnable (each time it becomes active
// and enabled), Start (once, in the frame's start stage before its first
// FixedUpdate/Update), FixedUpdate / Update / LateUpdate, OnDisable (each time
// it stops being active and enabled), OnDestroy (once, if Awake ran).
// An exception escaping a hook is logged as an error naming the hook and the
// component, and ends that hook only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/cancellation.h"
#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
struct ControllerColliderHit;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    // Cancelled when this component is destroyed (before OnDestroy returns).
    CancellationToken DestroyCancellationToken();

    // The stored fields of this component type; the base has none.
    virtual void Reflect(FieldVisitor& visitor);

    // The GameObject's name.
    const std::string& ObjectName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications, raised after the fixed step (begin of overlap / contact).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    // Lifecycle state, as the engine sees it.
    bool HasAwoken() const noexcept { return awoken_; }
    bool HasStarted() const noexcept { return started_; }
    bool IsDestroyPending() const noexcept { return destroyPending_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentLifecycle;
    friend void Destroy(Object* object);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::optional<CancellationTokenSource> destroySource_;
};

// Declares TypeName() for a component class: DEFLECT_COMPONENT(Ball).
#define DEFLECT_COMPONENT(Type) DEFLECT_TYPE(Type)

}  // namespace engine
