#pragma once
// PointerEventTrigger: pointer events of its object as engine events, for
// listeners that are not components of their own:
//
//   auto& trigger = slider.GetGameObject().AddComponent<engine::PointerEventTrigger>();
//   trigger.PointerUp().AddListener(Delegate<...>::Method<&PowerSlider::OnPointerUp>(this));
//
// It takes part in routing like any handler (see pointer_handlers.h): on an
// object it makes that object a target for every kind of pointer event.

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class PointerEventTrigger : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
    DEFLECT_COMPONENT(PointerEventTrigger)
public:
    using PointerEvent = Event<const PointerEventData&>;

    PointerEvent& PointerDown() noexcept { return down_; }
    PointerEvent& PointerUp() noexcept { return up_; }
    PointerEvent& PointerClick() noexcept { return click_; }
    PointerEvent& BeginDrag() noexcept { return beginDrag_; }
    PointerEvent& Drag() noexcept { return drag_; }
    PointerEvent& EndDrag() noexcept { return endDrag_; }

    void OnPointerDown(PointerEventData& data) override { down_.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { up_.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { click_.Invoke(data); }
    void OnBeginDrag(PointerEventData& data) override { beginDrag_.Invoke(data); }
    void OnDrag(PointerEventData& data) override { drag_.Invoke(data); }
    void OnEndDrag(PointerEventData& data) override { endDrag_.Invoke(data); }

private:
    PointerEvent down_{"pointer down"};
    PointerEvent up_{"pointer up"};
    PointerEvent click_{"pointer click"};
    PointerEvent beginDrag_{"begin drag"};
    PointerEvent drag_{"drag"};
    PointerEvent endDrag_{"end drag"};
};

}  // namespace engine
