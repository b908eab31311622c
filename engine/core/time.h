#pragma once
// Game time of the running engine. Inside a fixed step, CurrentTime() is the
// fixed-step time and DeltaTime() the fixed delta time.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds since the engine started.
    static double CurrentTime();
    static float DeltaTime();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    // Scaled time of the last fixed step.
    static double FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // A frame's scaled delta time is clamped to this before fixed steps are taken.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Frames begun so far (1 during the first frame).
    static std::int64_t FrameCount();
    // Seconds of real time since the engine started (the headless platform counts frame times).
    static double RealtimeSinceStartup();
    static bool InFixedTimeStep();
};

}  // namespace engine
