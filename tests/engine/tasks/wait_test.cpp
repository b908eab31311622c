#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/cancellation.h"
#include "engine/base/log.h"
#include "engine/tasks/task.h"
#include "engine/tasks/wait.h"
#include "frame_clock.h"

namespace engine {
namespace {

using testing::FrameClock;

constexpr std::int64_t kNotYet = -1;

Task DelayThenRecord(int milliseconds, TimeKind kind, const TaskClock& clock, std::int64_t& resumedAt) {
    co_await Delay(milliseconds, {}, kind);
    resumedAt = clock.frame;
}

struct DelayCase {
    const char* what;
    int milliseconds;
    TimeKind kind;
    double timeScale;
    bool beginBeforeTick;  // begun in the frame's early stages rather than after its tick
    std::int64_t expectedFrames;  // from the frame it began in to the frame it resumes in
};

TEST(Delay, ResumesAtTheFirstTickWhoseTimeReachesItsEnd) {
    const DelayCase cases[] = {
        {"500 ms is 30 frames", 500, TimeKind::Scaled, 1.0, false, 30},
        {"500 ms begun early in a frame", 500, TimeKind::Scaled, 1.0, true, 30},
        {"250 ms is 15 frames", 250, TimeKind::Scaled, 1.0, false, 15},
        {"17 ms needs a second frame", 17, TimeKind::Scaled, 1.0, false, 2},
        {"1 ms ends at the next frame", 1, TimeKind::Scaled, 1.0, false, 1},
        {"zero ends at the next frame", 0, TimeKind::Scaled, 1.0, false, 1},
        {"zero begun early in a frame is not over in that frame", 0, TimeKind::Scaled, 1.0, true, 1},
        {"negative counts as zero", -40, TimeKind::Scaled, 1.0, false, 1},
        {"scaled time at half speed", 500, TimeKind::Scaled, 0.5, false, 60},
        {"unscaled time ignores the time scale", 500, TimeKind::Unscaled, 0.5, false, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameClock frames;
        frames.timeScale = c.timeScale;
        frames.Frames(3);  // not at time zero, so that rounding of the start time matters
        if (c.beginBeforeTick) frames.BeginFrame();
        const auto begun = frames.clock.frame;
        std::int64_t resumedAt = kNotYet;
        auto task = DelayThenRecord(c.milliseconds, c.kind, frames.clock, resumedAt);
        if (c.beginBeforeTick) frames.Tick();
        while (resumedAt == kNotYet && frames.clock.frame < begun + 1000) frames.Frame();
        EXPECT_EQ(resumedAt - begun, c.expectedFrames);
        EXPECT_TRUE(task.IsDone());
    }
}

TEST(Delay, ChainedDelaysCountFromTheTickThatResumedThem) {
    // The gates' ending: effects 250 ms after entry, the win 500 ms later.
    FrameClock frames;
    frames.Frames(7);
    std::vector<std::string> events;
    auto end = [&]() -> Task {
        co_await Delay(250);
        events.push_back("effects at " + std::to_string(frames.clock.frame));
        co_await Delay(500);
        events.push_back("win at " + std::to_string(frames.clock.frame));
    };
    auto task = end();
    frames.Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"effects at 22", "win at 52"}));
}

TEST(WaitUntil, TestsOncePerTickFromTheNextTick) {
    FrameClock frames;
    int tests = 0;
    bool full = false;
    std::int64_t endedAt = kNotYet;
    auto condition = [&] {
        ++tests;
        return full;
    };
    auto building = [&]() -> Task {
        co_await WaitUntil(condition);
        endedAt = frames.clock.frame;
    };

    frames.BeginFrame();  // frame 1: begun in an early stage, e.g. Start
    auto task = building();
    EXPECT_EQ(tests, 0) << "never tested in the call that begins the wait";
    frames.Tick();
    EXPECT_EQ(tests, 1) << "first tested at the update stage that follows";
    frames.Frames(2);
    EXPECT_EQ(tests, 3);
    full = true;
    frames.Frame();
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(endedAt, 4);
    frames.Frame();
    EXPECT_EQ(tests, 4);
}

TEST(WaitUntil, BegunDuringATickIsFirstTestedAtTheNextTick) {
    FrameClock frames;
    std::vector<std::int64_t> testedAt;
    auto sequence = [&]() -> Task {
        co_await NextFrame();
        co_await WaitUntil([&] {
            testedAt.push_back(frames.clock.frame);
            return true;
        });
    };
    auto task = sequence();
    frames.Frames(3);
    EXPECT_EQ(testedAt, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(task.IsDone());
}

TEST(WaitUntil, ConditionExceptionIsRaisedInTheTask) {
    FrameClock frames;
    std::string caught;
    auto sequence = [&]() -> Task {
        try {
            co_await WaitUntil([]() -> bool { throw Error("board is gone"); });
        } catch (const Error& e) {
            caught = e.what();
        }
    };
    auto task = sequence();
    frames.Frame();
    EXPECT_EQ(caught, "board is gone");
    EXPECT_TRUE(task.IsDone());
}

TEST(NextFrame, ResumesAtTheNextFramesTick) {
    FrameClock frames;
    std::vector<std::int64_t> resumedAt;
    frames.BeginFrame();  // frame 1, before its tick
    auto sequence = [&]() -> Task {
        co_await NextFrame();
        resumedAt.push_back(frames.clock.frame);
        co_await NextFrame();  // begun during tick 2
        resumedAt.push_back(frames.clock.frame);
    };
    auto task = sequence();
    frames.Tick();
    frames.Frames(3);
    EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{2, 3}));
}

// Cancellation, for each kind of wait.
struct WaitKind {
    const char* what;
    Wait (*begin)(CancellationToken);
};
const WaitKind kWaitKinds[] = {
    {"Delay", [](CancellationToken t) { return Delay(1000, t); }},
    {"WaitUntil", [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
    {"NextFrame", [](CancellationToken t) { return NextFrame(t); }},
};

Task WaitAndRecord(const WaitKind& kind, CancellationToken token, std::vector<std::string>& steps) {
    steps.push_back("begin");
    if (!co_await kind.begin(token)) {
        steps.push_back("cancelled");
        co_return;
    }
    steps.push_back("ended");
}

TEST(Cancellation, AlreadyCancelledTokenEndsTheWaitAtOnce) {
    for (const auto& kind : kWaitKinds) {
        SCOPED_TRACE(kind.what);
        FrameClock frames;
        CancellationTokenSource source;
        source.Cancel();
        std::vector<std::string> steps;
        auto task = WaitAndRecord(kind, source.Token(), steps);
        EXPECT_TRUE(task.IsDone());
        EXPECT_EQ(steps, (std::vector<std::string>{"begin", "cancelled"}));
        EXPECT_EQ(frames.scheduler.WaitCount(), 0u);
    }
}

TEST(Cancellation, CancelDuringTheWaitResumesSilentlyAtTheNextTick) {
    for (const auto& kind : kWaitKinds) {
        SCOPED_TRACE(kind.what);
        ScopedLogCapture log;
        FrameClock frames;
        CancellationTokenSource source;
        std::vector<std::string> steps;
        auto task = WaitAndRecord(kind, source.Token(), steps);
        frames.BeginFrame();
        source.Cancel();  // e.g. from an OnDestroy: no task code runs inside Cancel
        EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
        frames.Tick();
        EXPECT_EQ(steps, (std::vector<std::string>{"begin", "cancelled"}));
        EXPECT_TRUE(task.IsDone());
        EXPECT_TRUE(log->Entries().empty());
        EXPECT_EQ(frames.scheduler.WaitCount(), 0u);
    }
}

TEST(Cancellation, CancelWinsOverAWaitEndingAtTheSameTick) {
    FrameClock frames;
    CancellationTokenSource source;
    std::vector<std::string> steps;
    auto task = WaitAndRecord(kWaitKinds[2], source.Token(), steps);  // NextFrame
    frames.BeginFrame();
    source.Cancel();
    frames.Tick();
    EXPECT_EQ(steps.back(), "cancelled");
}

TEST(Cancellation, SourceLinkedToAnotherCancelsWithIt) {
    FrameClock frames;
    CancellationTokenSource destroyed;  // stands for a component's destruction
    auto itemSelected = CancellationTokenSource::CreateLinked({destroyed.Token()});
    std::vector<std::string> steps;
    auto task = WaitAndRecord(kWaitKinds[0], itemSelected.Token(), steps);
    frames.Frame();
    destroyed.Cancel();
    frames.Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "cancelled"}));
}

TEST(Wait, MisuseIsReportedInTheTask) {
    std::vector<std::string> errors;
    auto record = [&](auto wait) -> Task {
        try {
            co_await wait();
        } catch (const Error& e) {
            errors.push_back(e.what());
        }
    };
    auto noScheduler = record([] { return Delay(10); });
    {
        FrameClock frames;
        auto noCondition = record([] { return WaitUntil(nullptr); });
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "There is no TaskScheduler to wait with; run an engine (it makes one), or create a "
                          "TaskScheduler before tasks wait.",
                          "WaitUntil needs a condition to test; pass a function that returns true when the "
                          "wait is over."}));
}

}  // namespace
}  // namespace engine
