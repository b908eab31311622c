#pragma once
// What the task scheduler knows of time: the clock of one frame.

#include <cstdint>

namespace engine {

// Which of the clock's times a delay counts: game time follows the time scale
// (and stops while it is 0), unscaled time does not.
enum class TimeKind { Scaled, Unscaled };

// "Scaled", "Unscaled".
const char* ToString(TimeKind kind);

struct TaskClock {
    double time = 0.0;          // scaled game time, seconds since the game started
    double unscaledTime = 0.0;  // real time, seconds since the game started
    std::int64_t frame = 0;     // number of the frame this clock belongs to

    double Seconds(TimeKind kind) const { return kind == TimeKind::Scaled ? time : unscaledTime; }
};

}  // namespace engine
