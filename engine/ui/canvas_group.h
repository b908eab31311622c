#pragma once
// CanvasGroup: settings shared by a UI object and everything below it.
// Nested groups combine: alphas multiply, the flags must all be true. A
// disabled group, or one on an inactive object, counts for nothing.
//
//   alpha           multiplies the drawn alpha of every graphic below
//   interactable    controls below respond to input only if true
//   blocksRaycasts  graphics below are hit by the pointer only if true; when
//                   false the pointer passes through to what lies beneath

#include "engine/core/component.h"

namespace engine {

class GameObject;

// The combined effect of every group above (and on) one object.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
    DEFLECT_COMPONENT(CanvasGroup)
public:
    CanvasGroup() { AddKind(component_kind::kCanvasGroup); }
    float Alpha() const noexcept { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha) noexcept;
    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept { interactable_ = interactable; }
    bool BlocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) noexcept { blocksRaycasts_ = blocks; }

    // `outer` with this group added (an enabled group only).
    CanvasGroupState Combine(CanvasGroupState outer) const noexcept;
    // The state at `object`: every enabled group on it and its parents.
    static CanvasGroupState Resolve(const GameObject& object);

    void Reflect(FieldVisitor& visitor) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
