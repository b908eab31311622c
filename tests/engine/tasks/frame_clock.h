#pragma once
// A hand-made frame clock for driving a TaskScheduler the way the frame loop
// does: 1/60 s frames, a time scale for game time, and a tick per frame.

#include "engine/tasks/task_clock.h"
#include "engine/tasks/task_scheduler.h"

namespace engine::testing {

class FrameClock {
public:
    FrameClock() {
        scheduler.SetClockSource([this] { return clock; });
    }

    // Moves the clock to the next frame without ticking: the frame's early
    // stages (Start, input) happen between this and Tick().
    void BeginFrame() {
        ++clock.frame;
        scaledFrames += timeScale;
        clock.time = scaledFrames / 60.0;
        clock.unscaledTime = static_cast<double>(clock.frame) / 60.0;
    }
    // The update stage of the current frame.
    void Tick() { scheduler.Tick(clock); }
    // One whole frame.
    void Frame() {
        BeginFrame();
        Tick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    TaskScheduler scheduler;
    TaskClock clock;
    double timeScale = 1.0;

private:
    double scaledFrames = 0.0;
};

}  // namespace engine::testing
