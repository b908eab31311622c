#pragma once
// Button: raises OnClick when it is clicked (pressed and released on it) while interactable.

#include "engine/base/event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    DEFLECT_COMPONENT(Button)
public:
    Event<>& OnClick() noexcept { return onClick_; }

    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> onClick_{"button click"};
};

}  // namespace engine
