#pragma once
// TaskService: the engine's task scheduler, made on first use (the first wait
// or background task of a running engine makes it). It ticks in the frame's
// update stage, after the components' Update and before the frame tweens, and
// reads the engine's Time: a wait begins at Time::CurrentTime() (inside a
// fixed step that is the step's time) in frame Time::FrameCount(). It goes
// with its engine, after the scenes: the frames of background tasks still
// waiting are destroyed then, none of them resumed. When made it reserves
// room in the BlockPool for kReservedFramesPerSize coroutine frames of every
// block size.

#include <cstddef>

#include "engine/core/engine.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

class TaskService final : public EngineService {
public:
    static constexpr std::size_t kReservedFramesPerSize = 8;

    explicit TaskService(Engine& engine);

    TaskScheduler& Scheduler() noexcept { return scheduler_; }

    // The current engine's scheduler. Raises NotSupportedError when no engine runs.
    static TaskScheduler& Current();

private:
    TaskScheduler scheduler_;
};

}  // namespace engine
