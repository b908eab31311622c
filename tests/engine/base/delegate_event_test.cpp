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

// A handle takes away the one entry it added: not an equal listener added
// with AddListener, nor another handle's entry of the same delegate.
TEST(Subscription, DroppingAHandleRemovesItsOwnEntryOnly) {
    engine::Event<> event;
    Counter c;
    auto hit = engine::Action::Method<&Counter::Hit>(&c);
    event.AddListener(hit);
    auto first = event.Subscribe(hit);
    {
        auto second = event.Subscribe(hit);
        EXPECT_TRUE(second.IsActive());
        event.Invoke();
        EXPECT_EQ(c.hits, 3);
    }
    event.Invoke();
    EXPECT_EQ(c.hits, 5);
    engine::Subscription moved = std::move(first);
    EXPECT_FALSE(first.IsActive());
    first.Reset();  // an empty handle drops nothing
    EXPECT_EQ(event.ListenerCount(), 2u);
    moved = engine::Subscription();  // assigning over a handle drops it
    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_TRUE(event.HasListener(hit));
    EXPECT_FALSE(event.Subscribe(engine::Action()).IsActive());
}

// The event may go first, and a moved event keeps its handles; under the
// address sanitizer a handle that touched a dead event would fail here.
TEST(Subscription, OutlivesItsEventAndFollowsItWhenMoved) {
    int hits = 0;
    engine::Subscription handle;
    {
        auto event = std::make_unique<engine::Event<int>>("short-lived");
        handle = event->Subscribe([&](int v) { hits += v; });
        engine::Event<int> moved(std::move(*event));
        event.reset();
        moved.Invoke(1);
        EXPECT_TRUE(handle.IsActive());
        engine::Event<int> copy(moved);  // a new event: no handle holds its entries
        handle.Reset();
        moved.Invoke(10);
        copy.Invoke(100);
        EXPECT_EQ(moved.ListenerCount(), 0u);
        EXPECT_EQ(copy.ListenerCount(), 1u);
        handle = copy.Subscribe([&](int v) { hits += v * 1000; });
    }
    EXPECT_FALSE(handle.IsActive());
    handle.Reset();
    EXPECT_EQ(hits, 101);
}

// A listener dropping its own handle while raised runs in this raise (it was
// in the snapshot) and never again; the others keep running.
TEST(Subscription, AListenerMayDropItsOwnHandleWhileRaised) {
    engine::Event<> event;
    std::vector<std::string> calls;
    engine::Subscription self;
    self = event.Subscribe([&] {
        calls.push_back("self");
        self.Reset();
    });
    auto other = event.Subscribe([&] { calls.push_back("other"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other"}));
}

}  // namespace
