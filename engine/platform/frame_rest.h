#pragma once
// Deciding when a windowed game may rest: present nothing and wait for the
// platform's events instead of running frames.
//
// EngineHasWork() asks the running engine's subsystems whether anything will
// change by itself in a coming frame: a tween to play, a delay or next-frame
// wait, a scene load or unload to complete, a particle effect or a trail, a
// held press that a long-press recognizer is timing.
// FrameRest counts frames after which nothing was going on and nothing on the
// screen changed; after kSettleFrames of them the loop rests until the next
// event (input, a window event), which wakes it.

#include "engine/core/engine.h"

namespace engine {

bool EngineHasWork(Engine& engine);

// What one frame saw.
struct FrameActivity {
    bool engineBusy = false;      // EngineHasWork() after the frame
    bool events = false;          // input or window events were handled
    bool pictureChanged = false;  // it drew something other than the frame before
};

class FrameRest {
public:
    static constexpr int kSettleFrames = 3;

    void Note(const FrameActivity& activity) noexcept {
        bool active = activity.engineBusy || activity.events || activity.pictureChanged;
        quietFrames_ = active ? 0 : quietFrames_ + 1;
    }
    // Settled: the loop may wait for events and run no frame.
    bool Resting() const noexcept { return quietFrames_ >= kSettleFrames; }
    void Wake() noexcept { quietFrames_ = 0; }

private:
    int quietFrames_ = 0;
};

}  // namespace engine
