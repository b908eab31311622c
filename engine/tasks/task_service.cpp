#include "engine/tasks/task_service.h"

#include "engine/base/block_pool.h"
#include "engine/core/time.h"

namespace engine {
namespace {

TaskClock EngineClock() { return TaskClock{Time::CurrentTime(), Time::UnscaledTime(), Time::FrameCount()}; }

}  // namespace

TaskService::TaskService(Engine& engine) {
    // Room for a few coroutine frames of every pooled size.
    for (const std::size_t size : BlockPool::kBlockSizes) BlockPool::Reserve(size, kReservedFramesPerSize);
    scheduler_.SetClockSource(&EngineClock);
    // The hook dies with the engine, which clears its hooks before its services.
    engine.AddHook(FrameHook::Update, hook_order::kTasks, "task continuations",
                   [this] { scheduler_.Tick(EngineClock()); });
}

TaskScheduler& TaskService::Current() { return Engine::Current().Service<TaskService>().Scheduler(); }

}  // namespace engine
