#pragma once
// UiEventSystem: routes the pointer to the UI. Once per frame, in the Input
// stage after input and gestures (hook order kUiEvents), it updates the
// canvases (screen fit, layout groups) and then turns the pointer's press,
// movement and release into pointer events on UI objects (see
// pointer_handlers.h for who gets what).
//
// The target of a press is the topmost raycast target under the pointer:
// canvases by sort order, then hierarchy order (later siblings on top). Only
// enabled graphics with RaycastTarget on active objects take part, and none
// below a canvas group that does not block raycasts (the pointer passes
// through them). A canvas group that is not interactable still catches the
// pointer, but the controls below it ignore it.
//
// The current engine's instance is made by the first Canvas.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class GameObject;
class Graphic;

class UiEventSystem : public EngineService {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit UiEventSystem(Engine& engine);
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    static UiEventSystem& Instance();

    // Pixels the pointer must move from the press before a drag begins.
    float DragThreshold() const noexcept { return dragThreshold_; }
    void SetDragThreshold(float pixels) noexcept { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint) const;
    // The topmost raycast target's object under a screen point, or nullptr.
    GameObject* RaycastTopmost(glm::vec2 screenPoint) const;

    // True when the pointer is over a raycast target. Between a press and its
    // release: as of the last update. Otherwise the raycast for the pointer's
    // position at the last update is made when asked (a frame in which nobody
    // asks costs no raycast).
    bool IsPointerOverUi() const { return static_cast<bool>(Pointer().hovered); }
    // The pointer record of the last update (from a press to its release, the press's record).
    const PointerEventData& Pointer() const;

    // One frame: called by the Input-stage hook.
    void Update();

private:
    void Press(glm::vec2 position, std::int64_t pointerId);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);

    Engine& engine_;
    std::uint64_t hook_ = 0;
    float dragThreshold_ = kDefaultDragThreshold;
    mutable PointerEventData pointer_;
    mutable bool hoverStale_ = false;  // pointer_.hovered is still to be worked out
    bool pressed_ = false;
};

}  // namespace engine
