#pragma once
// PointerEventData: the pointer as UI event handlers see it. One record lives
// from a press to its release; handlers may read it and set useDragThreshold
// from IInitializePotentialDragHandler.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

struct PointerEventData {
    // The touch id, or -1 for the mouse.
    std::int64_t pointerId = -1;
    // Screen pixels, bottom-left origin.
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The topmost raycast target under the pointer at this event.
    Ref<GameObject> hovered;
    // The raycast target under the press, and the object that took the press
    // (the first one from there upwards that handles pointer-down, or else click).
    Ref<GameObject> rawPressTarget;
    Ref<GameObject> pressTarget;
    // The object that gets the drag events (the first drag handler from the raw press target upwards).
    Ref<GameObject> dragTarget;
    bool dragging = false;
    // False lets a drag begin with the first movement instead of after the system's drag threshold.
    bool useDragThreshold = true;
};

}  // namespace engine
