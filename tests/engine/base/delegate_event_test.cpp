#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/event.h"

// In a named namespace: compilers spell the anonymous one differently in the
// signature text that names a delegate's function.
namespace delegate_sample {

struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
};

void FreeHit() {}

}  // namespace delegate_sample

namespace {

using delegate_sample::Counter;
using delegate_sample::FreeHit;

TEST(Delegate, IdentityIsFunctionAndInstance) {
    Counter a, b;
    auto aHit = engine::Action::Method<&Counter::Hit>(&a);
    EXPECT_EQ(aHit, engine::Action::Method<&Counter::Hit>(&a));
    EXPECT_FALSE(aHit == engine::Action::Method<&Counter::Hit>(&b));
    EXPECT_FALSE(aHit == engine::Action::Method<&Counter::Other>(&a));
    EXPECT_EQ(engine::Action(&FreeHit), engine::Action::Function<&FreeHit>());

    // Every lambda delegate is its own listener; its copies are the same one.
    auto lambda = [] {};
    engine::Action first(lambda), second(lambda);
    EXPECT_FALSE(first == second);
    engine::Action copy = first;
    EXPECT_EQ(copy, first);
}

TEST(Delegate, TextFormNamesTheFunction) {
    Counter a;
    EXPECT_EQ(engine::Action::Method<&Counter::Hit>(&a).ToString(), "delegate_sample::Counter::Hit");
    EXPECT_EQ(engine::Action::Function<&FreeHit>().ToString(), "delegate_sample::FreeHit");
    EXPECT_EQ(engine::Action([] {}).ToString(), "lambda");
    EXPECT_EQ(engine::Action().ToString(), "");
}

TEST(Delegate, CallingAnEmptyDelegateIsANullReference) {
    engine::Action empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_THROW(empty(), engine::NullReferenceError);
    EXPECT_THROW(engine::Action::Method<&Counter::Hit>(static_cast<Counter*>(nullptr)),
                 engine::MissingArgumentError);
}

TEST(Event, ListenersMayRemoveThemselvesAndAddOthersWhileRaised) {
    engine::Event<int> event("changed");
    std::vector<std::string> calls;
    engine::ActionOf<int> late([&](int v) { calls.push_back("late" + std::to_string(v)); });
    engine::ActionOf<int> self;
    self = engine::ActionOf<int>([&](int v) {
        calls.push_back("self" + std::to_string(v));
        event.RemoveListener(self);
        event.AddListener(late);
    });
    event.AddListener(self);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "late2"}));
}

// The first listener takes every listener away: the others were in this
// raise's snapshot, so they still run in it (kept alive though removed), and
// never again. With few listeners the snapshot is held in place, with many on
// the heap.
TEST(Event, ListenersRemovedDuringARaiseRunInItAndNotAfter) {
    for (std::size_t count : {std::size_t{3}, engine::Event<int>::kInlineSnapshot + 4}) {
        engine::Event<int> event;
        std::vector<int> calls;
        event.AddListener(engine::ActionOf<int>([&](int) { event.RemoveAllListeners(); }));
        for (std::size_t i = 1; i < count; ++i) {
            auto text = std::make_shared<std::string>(std::to_string(i));  // owned by the listener alone
            event.AddListener(engine::ActionOf<int>([&calls, text](int v) { calls.push_back(v * 100 + std::stoi(*text)); }));
        }
        event.Invoke(1);
        event.Invoke(2);
        std::vector<int> expected;
        for (std::size_t i = 1; i < count; ++i) expected.push_back(100 + static_cast<int>(i));
        EXPECT_EQ(calls, expected) << count << " listeners";
        EXPECT_EQ(event.ListenerCount(), 0u);
    }
}

TEST(Event, SameListenerTwiceIsDetectableAndRemovedOneAtATime) {
    engine::Event<> event;
    Counter c;
    auto hit = engine::Action::Method<&Counter::Hit>(&c);
    event += hit;
    event += engine::Action::Method<&Counter::Hit>(&c);
    EXPECT_TRUE(event.HasListener(hit));
    event.Invoke();
    EXPECT_EQ(c.hits, 2);
    EXPECT_TRUE(event.RemoveListener(hit));
    event.Invoke();
    EXPECT_EQ(c.hits, 3);
    EXPECT_TRUE(event.RemoveListener(hit));
    EXPECT_FALSE(event.RemoveListener(hit));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, AThrowingListenerIsLoggedAndTheNextOneRuns) {
    engine::ScopedLogCapture log;
    engine::Event<> event("clicked");
    int after = 0;
    event.AddListener(engine::Action([] { throw engine::Error("boom"); }, "Thrower"));
    event.AddListener([&] { ++after; });
    event.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log->Lines(engine::LogLevel::Error),
              std::vector<std::string>{"Exception in clicked listener Thrower: boom"});
}

}  // namespace
