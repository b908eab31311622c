#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick_.Invoke();
}

}  // namespace engine
