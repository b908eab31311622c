#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/tasks/task.h"
#include "engine/tasks/wait.h"
#include "frame_clock.h"
#include "probe.h"

namespace engine {
namespace {

using testing::FrameClock;
using testing::Probe;

TaskOf<int> Twice(int value, int delayFrames) {
    for (int i = 0; i < delayFrames; ++i) co_await NextFrame();
    co_return value * 2;
}

TaskOf<std::unique_ptr<int>> MoveOnly() { co_return std::make_unique<int>(7); }

Task FailAfter(int delayFrames, std::string message) {
    for (int i = 0; i < delayFrames; ++i) co_await NextFrame();
    throw Error(message);
}

TEST(Task, StartsAtOnceAndRunsToItsFirstRealWait) {
    FrameClock frames;
    std::vector<std::string> steps;
    auto sequence = [&]() -> Task {
        steps.push_back("start");
        co_await Twice(1, 0);  // finishes at once: no suspension
        steps.push_back("after a finished child");
        co_await NextFrame();
        steps.push_back("next frame");
    };
    auto task = sequence();
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "after a finished child"}));
    EXPECT_FALSE(task.IsDone());
    frames.Frame();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(steps.back(), "next frame");
}

TEST(Task, AwaiterGetsTheValueInTheTickTheChildFinishes) {
    FrameClock frames;
    std::vector<int> results;
    std::vector<std::int64_t> frameOfResult;
    auto parent = [&]() -> Task {
        results.push_back(co_await Twice(3, 2));
        frameOfResult.push_back(frames.clock.frame);
        auto held = Twice(5, 1);
        results.push_back(co_await held);  // awaiting a handle kept by the caller
        auto pointer = co_await MoveOnly();
        results.push_back(*pointer);
    };
    auto task = parent();
    frames.Frames(4);
    EXPECT_EQ(results, (std::vector<int>{6, 10, 7}));
    EXPECT_EQ(frameOfResult, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(task.IsDone());
}

TEST(Task, ExceptionOfAnAwaitedTaskIsRaisedInTheAwaiter) {
    ScopedLogCapture log;
    FrameClock frames;
    std::vector<std::string> caught;
    auto parent = [&]() -> Task {
        for (int delay : {0, 1}) {  // failing at once and failing later
            try {
                co_await FailAfter(delay, "broken " + std::to_string(delay));
            } catch (const Error& e) {
                caught.push_back(e.what());
            }
        }
    };
    auto task = parent();
    frames.Frames(2);
    EXPECT_EQ(caught, (std::vector<std::string>{"broken 0", "broken 1"}));
    EXPECT_TRUE(log->Entries().empty()) << "an exception that was caught is not logged";
}

TEST(Task, ResultOfAHeldTask) {
    FrameClock frames;
    auto value = Twice(4, 1);
    EXPECT_THROW(value.Result(), NotSupportedError);
    frames.Frame();
    EXPECT_EQ(value.Result(), 8);

    auto failed = FailAfter(0, "nope");
    EXPECT_TRUE(failed.IsDone());
    EXPECT_THROW(failed.Result(), Error);

    TaskOf<int> empty;
    EXPECT_THROW(empty.Result(), NullReferenceError);
}

TEST(FireAndForget, DroppedTaskRunsOnAndItsFrameIsFreedWhenItEnds) {
    FrameClock frames;
    int alive = 0;
    bool finished = false;
    auto sequence = [&]() -> Task {
        Probe probe(alive);
        co_await Delay(100);
        finished = true;
    };
    sequence();  // the handle is dropped at once
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(frames.scheduler.BackgroundTaskCount(), 1u);
    frames.Frames(6);
    EXPECT_TRUE(finished);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(frames.scheduler.BackgroundTaskCount(), 0u);
}

Task Tutorial(bool& reached) {
    co_await NextFrame();
    throw std::runtime_error("no panel entry");
    reached = true;
}

Task Counter(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST(FireAndForget, EscapingExceptionIsLoggedWithTheTaskNameAndEndsThatTaskOnly) {
    ScopedLogCapture log;
    FrameClock frames;
    bool reached = false;
    int ticks = 0;
    Tutorial(reached);
    Counter(ticks);
    FailAfter(0, "at once");  // fails before its handle is even dropped
    frames.Frames(3);
    EXPECT_FALSE(reached);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log->Lines(LogLevel::Error), (std::vector<std::string>{
                                                "Exception in task FailAfter: at once",
                                                "Exception in task Tutorial: no panel entry",
                                            }));
}

TEST(FireAndForget, SchedulerGoingAwayDestroysWaitingFrames) {
    int alive = 0;
    auto wait = [&]() -> Task {
        Probe probe(alive);
        co_await Delay(10'000);
    };
    TaskOf<int> held;
    {
        FrameClock frames;
        wait();
        wait();
        held = Twice(1, 5);
        EXPECT_EQ(alive, 2);
        frames.Frame();
    }
    EXPECT_EQ(alive, 0) << "background frames are destroyed with their scheduler";
    EXPECT_FALSE(held.IsDone()) << "a held task stays suspended for good; its handle frees it";
}

TEST(Task, MisuseIsReportedInTheAwaiter) {
    FrameClock frames;
    std::vector<std::string> errors;
    auto held = Twice(1, 3);
    auto first = [&]() -> Task { co_await held; };
    auto second = [&]() -> Task {
        try {
            co_await held;
        } catch (const Error& e) {
            errors.push_back(e.what());
        }
        try {
            TaskOf<int> empty;
            co_await empty;
        } catch (const Error& e) {
            errors.push_back(e.what());
        }
    };
    auto a = first();
    auto b = second();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "The task Twice is already awaited; a task can have one awaiter at a time.",
                          "The awaited task is empty (moved from or never set); await a task that was started.",
                      }));
}

TEST(TaskScheduler, TickFromInsideATickIsRefused) {
    FrameClock frames;
    std::string error;
    auto sequence = [&]() -> Task {
        co_await NextFrame();
        try {
            frames.Tick();
        } catch (const NotSupportedError& e) {
            error = e.what();
        }
    };
    auto task = sequence();
    frames.Frame();
    EXPECT_EQ(error, "TaskScheduler::Tick was called from inside a tick; tick once per frame, from the frame loop.");
}

}  // namespace
}  // namespace engine
