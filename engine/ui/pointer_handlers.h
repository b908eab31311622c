#pragma once
// Pointer handler interfaces. A component that implements one receives that
// event when it is active and enabled on the object the event goes to:
//
//   down          the first object, from the topmost raycast target under the
//                 press upwards, that has a down handler
//   up            the object that took the press, wherever the pointer is now
//   click         the object that took the press, if the release is over a
//                 target whose first click handler (upwards) is that object
//   begin drag, drag, end drag
//                 the first object with a drag handler from the raycast target
//                 under the press upwards; drags begin once the pointer has moved the drag
//                 threshold (or at the first movement without the threshold)
//   initialize potential drag
//                 the drag object, at the press, before any drag
//
// Every handler of the chosen object is called, in component order.
//
//   class Knob : public engine::Component, public engine::IDragHandler { ... };

#include "engine/ui/pointer_event_data.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;

protected:
    ~IEndDragHandler() = default;
};

}  // namespace engine
