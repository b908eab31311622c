#pragma once
// InputEvent: one raw pointer event as a platform reports it. Positions are
// screen pixels from the bottom-left corner.

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class InputEventType { MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel };

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    glm::vec2 position{0.0f};
    // Mouse events: 0 primary, 1 secondary, 2 middle.
    int button = 0;
    // Touch events: the platform's id of the finger, stable while it is down
    // (kept whole: platforms hand out 64-bit ids).
    std::int64_t touchId = 0;

    static InputEvent MouseMove(glm::vec2 p) { return {InputEventType::MouseMove, p, 0, 0}; }
    static InputEvent MouseDown(glm::vec2 p, int button = 0) { return {InputEventType::MouseDown, p, button, 0}; }
    static InputEvent MouseUp(glm::vec2 p, int button = 0) { return {InputEventType::MouseUp, p, button, 0}; }
    static InputEvent TouchDown(std::int64_t id, glm::vec2 p) { return {InputEventType::TouchDown, p, 0, id}; }
    static InputEvent TouchMove(std::int64_t id, glm::vec2 p) { return {InputEventType::TouchMove, p, 0, id}; }
    static InputEvent TouchUp(std::int64_t id, glm::vec2 p) { return {InputEventType::TouchUp, p, 0, id}; }
    static InputEvent TouchCancel(std::int64_t id, glm::vec2 p) { return {InputEventType::TouchCancel, p, 0, id}; }
};

}  // namespace engine
