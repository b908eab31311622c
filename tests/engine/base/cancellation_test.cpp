#include <gtest/gtest.h>

#include <vector>

#include "engine/base/cancellation.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace {

TEST(Cancellation, RegistrationsRunOnceInOrderAndLateOnesAtOnce) {
    engine::CancellationTokenSource source;
    auto token = source.Token();
    std::vector<int> calls;
    token.Register([&] { calls.push_back(1); });
    auto undone = token.Register([&] { calls.push_back(99); });
    token.Register([&] { calls.push_back(2); });
    undone.Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    token.Register([&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Cancellation, LinkedSourceFollowsAnyParent) {
    engine::CancellationTokenSource a, b;
    auto linked = engine::CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    bool seen = false;
    linked.Token().Register([&] { seen = true; });
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(seen);
    EXPECT_FALSE(a.IsCancellationRequested());

    // Linking to an already-cancelled parent gives a cancelled source.
    EXPECT_TRUE(engine::CancellationTokenSource::CreateLinked({b.Token()}).IsCancellationRequested());
}

TEST(Cancellation, DisposedSourceIsUnlinkedAndKeepsItsState) {
    engine::CancellationTokenSource parent;
    auto linked = engine::CancellationTokenSource::CreateLinked({parent.Token()});
    bool seen = false;
    linked.Token().Register([&] { seen = true; });
    linked.Dispose();
    parent.Cancel();
    EXPECT_FALSE(seen);
    EXPECT_FALSE(linked.Token().IsCancellationRequested());
    linked.Cancel();  // does nothing once disposed
    EXPECT_FALSE(linked.IsCancellationRequested());

    engine::CancellationTokenSource cancelled;
    auto token = cancelled.Token();
    cancelled.Cancel();
    cancelled.Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(Cancellation, ThrowingCallbackIsLoggedAndOthersStillRun) {
    engine::ScopedLogCapture log;
    engine::CancellationTokenSource source;
    bool second = false;
    source.Token().Register([] { throw engine::Error("bad"); });
    source.Token().Register([&] { second = true; });
    source.Cancel();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log->Has("Exception in a cancellation callback: bad"));
}

TEST(Cancellation, NoneTokenIsNeverCancelled) {
    auto none = engine::CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    bool ran = false;
    none.Register([&] { ran = true; });
    EXPECT_FALSE(ran);
}

}  // namespace
