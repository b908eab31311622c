#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/tasks/task.h"
#include "engine/tasks/wait.h"
#include "engine/tasks/when_all.h"
#include "frame_clock.h"

namespace engine {
namespace {

using testing::FrameClock;

Task Load(int milliseconds, std::vector<int>& done) {
    co_await Delay(milliseconds);
    done.push_back(milliseconds);
}

Task FailAfter(int milliseconds, std::string message) {
    co_await Delay(milliseconds);
    throw Error(message);
}

TEST(WhenAll, ResumesInTheTickTheLastTaskEnds) {
    FrameClock frames;
    std::vector<int> done;
    std::int64_t resumedAt = -1;
    auto startUp = [&]() -> Task {
        co_await WhenAll(Load(100, done), Load(300, done), Load(200, done));
        resumedAt = frames.clock.frame;
    };
    auto task = startUp();
    frames.Frames(30);
    EXPECT_EQ(done, (std::vector<int>{100, 200, 300}));  // whatever order they end in
    EXPECT_EQ(resumedAt, 18);  // 300 ms
}

TEST(WhenAll, TasksThatAlreadyEndedDoNotSuspend) {
    FrameClock frames;
    bool after = false;
    auto sequence = [&]() -> Task {
        std::vector<Task> none;
        co_await WhenAll(std::move(none));
        co_await WhenAll([]() -> Task { co_return; }());
        after = true;
    };
    auto task = sequence();
    EXPECT_TRUE(after);
}

TEST(WhenAll, FirstExceptionIsRaisedAfterAllEndedAndTheOthersAreLogged) {
    ScopedLogCapture log;
    FrameClock frames;
    std::vector<int> done;
    std::string caught;
    std::int64_t caughtAt = -1;
    auto sequence = [&]() -> Task {
        try {
            co_await WhenAll(FailAfter(200, "second"), Load(300, done), FailAfter(100, "first"));
        } catch (const Error& e) {
            caught = e.what();
            caughtAt = frames.clock.frame;
        }
    };
    auto task = sequence();
    frames.Frames(20);
    EXPECT_EQ(caught, "second");  // the first in argument order
    EXPECT_EQ(caughtAt, 18);
    EXPECT_EQ(done, (std::vector<int>{300}));
    EXPECT_EQ(log->Lines(LogLevel::Error), (std::vector<std::string>{"Exception in task FailAfter: first"}));
}

TEST(WhenAll, EmptyHandleIsRefused) {
    FrameClock frames;
    std::string error;
    auto sequence = [&]() -> Task {
        try {
            Task empty;
            co_await WhenAll(std::move(empty));
        } catch (const NullReferenceError& e) {
            error = e.what();
        }
    };
    auto task = sequence();
    EXPECT_EQ(error, "WhenAll was given an empty task (moved from or never set); pass tasks that were started.");
}

}  // namespace
}  // namespace engine
