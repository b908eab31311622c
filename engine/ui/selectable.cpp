#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(GetGameObject()).interactable;
}

void Selectable::Reflect(FieldVisitor& v) { v.Field("interactable", interactable_); }

}  // namespace engine
