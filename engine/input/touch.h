#pragma once
// Touch: one finger on the screen as seen in the current frame.

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// Began: it touched down this frame. Moved / Stationary: it is down and did or
// did not move this frame. Ended / Canceled: it left this frame (lifted, or
// taken away by the system); it is gone from the next frame on.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "Began", "Moved", ...
const char* ToString(TouchPhase phase);

struct Touch {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    // Where it touched down.
    glm::vec2 startPosition{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;

    bool IsDown() const noexcept { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace engine
