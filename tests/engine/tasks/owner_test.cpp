#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/cancellation.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/tasks/start_task.h"
#include "engine/tasks/task.h"
#include "engine/tasks/wait.h"
#include "engine/tasks/when_all.h"
#include "frame_clock.h"
#include "probe.h"

namespace engine {
namespace {

using testing::FrameClock;
using testing::Probe;

// An object that owns sequences, the way a component does.
struct Gates {
    bool alive = true;
    int localsAlive = 0;
    std::vector<std::string> events;

    std::function<bool()> Alive() {
        return [this] { return alive; };
    }

    Task Effects(int milliseconds) {
        Probe probe(localsAlive);
        co_await Delay(milliseconds);
        events.push_back("effects");
    }
};

TEST(Owner, TaskOfADeadOwnerIsDestroyedWithoutResuming) {
    FrameClock frames;
    Gates gates;
    StartTask("Gates.End", gates.Alive(), [&gates]() -> Task {
        Probe probe(gates.localsAlive);
        co_await gates.Effects(250);  // an awaited child: its frame goes too
        co_await Delay(500);
        gates.events.push_back("win");
    });
    EXPECT_EQ(gates.localsAlive, 2);
    frames.Frames(20);  // the effects ran at 250 ms
    gates.alive = false;
    EXPECT_EQ(gates.localsAlive, 1);
    frames.Frame();  // the next tick finds the owner dead, though the delay has not ended
    EXPECT_EQ(gates.localsAlive, 0);
    frames.Frames(30);
    EXPECT_EQ(gates.events, (std::vector<std::string>{"effects"}));
    EXPECT_EQ(frames.scheduler.BackgroundTaskCount(), 0u);
    EXPECT_EQ(frames.scheduler.WaitCount(), 0u);
}

TEST(Owner, DeathIsCheckedEvenWhenTheWaitIsCancelled) {
    // The usual teardown: the owner's OnDestroy cancels its token, and the
    // owner is gone before the next tick.
    FrameClock frames;
    Gates gates;
    CancellationTokenSource destroyed;
    StartTask("Builder.TurnOnSnapPoint", gates.Alive(), [&gates, token = destroyed.Token()]() -> Task {
        Probe probe(gates.localsAlive);
        if (!co_await Delay(1000, token)) {
            gates.events.push_back("cancelled");  // must not run: the owner is gone
            co_return;
        }
        gates.events.push_back("ended");
    });
    frames.Frame();
    destroyed.Cancel();
    gates.alive = false;
    frames.Frame();
    EXPECT_TRUE(gates.events.empty());
    EXPECT_EQ(gates.localsAlive, 0);
}

TEST(Owner, DeathStopsTheTasksItAwaitsToo) {
    FrameClock frames;
    Gates outer;
    Gates inner;
    StartTask("outer", outer.Alive(), [&]() -> Task {
        Probe probe(outer.localsAlive);
        co_await WhenAll(inner.Effects(100), inner.Effects(200));
        outer.events.push_back("after");
    });
    frames.Frames(7);  // the first child ended
    outer.alive = false;
    frames.Frames(10);  // the second child's chain has a dead owner: it is not resumed either
    EXPECT_EQ(inner.events, (std::vector<std::string>{"effects"}));
    EXPECT_TRUE(outer.events.empty());
    EXPECT_EQ(outer.localsAlive, 0);
    EXPECT_EQ(inner.localsAlive, 0);
    EXPECT_EQ(frames.scheduler.BackgroundTaskCount(), 0u);
}

TEST(Owner, DeadOwnerStartsNothing) {
    FrameClock frames;
    bool ran = false;
    StartTask("late", [] { return false; }, [&]() -> Task {
        ran = true;
        co_return;
    });
    EXPECT_FALSE(ran);
}

TEST(StartTask, KeepsTheBodysCapturesAliveAndNamesItsFailures) {
    ScopedLogCapture log;
    FrameClock frames;
    std::vector<std::string> seen;
    {
        std::string level = "Level_12";  // captured by copy into a lambda that dies here
        StartTask("LevelBuilder.Start", [level, &seen]() -> Task {
            co_await NextFrame();
            seen.push_back(level);
            throw Error("scene " + level + " not found");
        });
    }
    frames.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"Level_12"}));
    EXPECT_EQ(log->Lines(LogLevel::Error),
              (std::vector<std::string>{"Exception in task LevelBuilder.Start: scene Level_12 not found"}));
}

TEST(Owner, NoConditionIsTestedForADeadOwner) {
    FrameClock frames;
    Gates gates;
    int tests = 0;
    StartTask("Building", gates.Alive(), [&]() -> Task {
        co_await WaitUntil([&] {
            ++tests;  // would read a destroyed component
            return false;
        });
    });
    frames.Frames(2);
    gates.alive = false;
    frames.Frames(2);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(frames.scheduler.WaitCount(), 0u);
}

TEST(Owner, ThrowingOwnerCheckIsLoggedAndCountsAsDead) {
    ScopedLogCapture log;
    FrameClock frames;
    bool check = true;
    bool resumed = false;
    StartTask("fragile", [&]() -> bool {
        if (!check) throw Error("owner table gone");
        return true;
    }, [&]() -> Task {
        co_await NextFrame();
        resumed = true;
    });
    check = false;
    frames.Frame();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(log->Lines(LogLevel::Error),
              (std::vector<std::string>{"Exception in the owner check of task fragile: owner table gone"}));
}

}  // namespace
}  // namespace engine
