#pragma once
// Selectable: the base of UI controls (button, toggle, slider). A control
// responds to the pointer only while it IsInteractable().

#include "engine/core/component.h"

namespace engine {

class Selectable : public Component {
public:
    // The control's own switch.
    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept { interactable_ = interactable; }
    // Its own switch is on, it is active and enabled, and every canvas group above lets it interact.
    bool IsInteractable() const;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
};

}  // namespace engine
