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

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

class ComponentIndex;

// The frame callbacks a component type overrides. The engine keeps a list per
// callback and calls only the components whose type overrides it; a
// controller's hits go only to the components that override OnControllerColliderHit.
namespace frame_callback {
inline constexpr std::uint8_t kFixedUpdate = 1u << 0;
inline constexpr std::uint8_t kUpdate = 1u << 1;
inline constexpr std::uint8_t kLateUpdate = 1u << 2;
inline constexpr std::uint8_t kControllerColliderHit = 1u << 3;
inline constexpr std::uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate | kControllerColliderHit;
}  // namespace frame_callback

// Kinds of component that engine code tells apart on per-frame paths with a
// bit test instead of a dynamic_cast. A class adds its kind in its constructor.
namespace component_kind {
inline constexpr std::uint16_t kRectTransform = 1u << 0;
inline constexpr std::uint16_t kGraphic = 1u << 1;
inline constexpr std::uint16_t kCanvasGroup = 1u << 2;
inline constexpr std::uint16_t kLayoutGroup = 1u << 3;
inline constexpr std::uint16_t kCanvas = 1u << 4;
inline constexpr std::uint16_t kLayoutElement = 1u << 5;
inline constexpr std::uint16_t kImage = 1u << 6;
inline constexpr std::uint16_t kRawImage = 1u << 7;
inline constexpr std::uint16_t kText = 1u << 8;
inline constexpr std::uint16_t kRectMask = 1u << 9;
inline constexpr std::uint16_t kGradient = 1u << 10;
}  // namespace component_kind

class Component : public Object {
public:
    ~Component() override;

    // True when this component is of that kind (component_kind), or derives from one that is.
    bool IsKind(std::uint16_t kind) const noexcept { return (kinds_ & kind) != 0; }

    // Makes a component of exactly type T, marked with the frame callbacks T
    // overrides (see FrameCallbacksOf). Factories that know the exact type use
    // it; a component made with plain `new` gets every frame callback.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args);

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
    // False only when the component's type plainly keeps Component's own
    // OnControllerColliderHit: a controller need not offer it its hits.
    bool TakesControllerHits() const noexcept {
        return (frameCallbacks_ & frame_callback::kControllerColliderHit) != 0;
    }

    // Lifecycle state, as the engine sees it.
    bool HasAwoken() const noexcept { return awoken_; }
    bool HasStarted() const noexcept { return started_; }
    bool IsDestroyPending() const noexcept { return destroyPending_; }
    // Torn down (OnDestroy ran or is running); freed at the end of the frame.
    bool IsDestroyed() const noexcept { return destroyed_; }

protected:
    Component() = default;

    // While on, OnTransformOrLayerChanged is called at once whenever the
    // world pose of this component's object may have changed (its transform
    // or one above it was set or re-parented) or the object's layer changed.
    // Turn it off when the component stops caring (it is turned off for it
    // when it is destroyed).
    void WatchTransformAndLayer(bool watch);
    // Must not change the hierarchy, poses or layers.
    virtual void OnTransformOrLayerChanged() {}
    bool HasObject() const noexcept { return gameObject_ != nullptr; }
    void AddKind(std::uint16_t kind) noexcept { kinds_ |= kind; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentLifecycle;
    friend class ComponentIndex;
    friend void Destroy(Object* object);

    GameObject* gameObject_ = nullptr;
    ComponentIndex* index_ = nullptr;  // the engine index that lists it
    std::uint32_t indexBucket_ = 0, indexSlot_ = 0;
    std::uint16_t kinds_ = 0;
    std::uint8_t frameCallbacks_ = frame_callback::kAll;
    std::uint8_t listed_ = 0;  // which of the engine's pass lists hold it (or will at their next flush)
    bool enabled_ = true;
    bool watching_ = false;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::optional<CancellationTokenSource> destroySource_;
};

// The frame callbacks T overrides: a callback counts as overridden unless
// T's member is plainly Component's own (an override that cannot be seen from
// here, a private one say, counts as overridden).
template <class T>
constexpr std::uint8_t FrameCallbacksOf() noexcept {
    using Base = void (Component::*)();
    std::uint8_t mask = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; })
        mask |= frame_callback::kFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) mask |= frame_callback::kUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; })
        mask |= frame_callback::kLateUpdate;
    using HitBase = void (Component::*)(const ControllerColliderHit&);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnControllerColliderHit), HitBase>; })
        mask |= frame_callback::kControllerColliderHit;
    return mask;
}

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Component::Make needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component).frameCallbacks_ = FrameCallbacksOf<T>();
    return component;
}

// Declares TypeName() for a component class: DEFLECT_COMPONENT(Ball).
#define DEFLECT_COMPONENT(Type) DEFLECT_TYPE(Type)

}  // namespace engine
