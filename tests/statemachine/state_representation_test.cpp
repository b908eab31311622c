#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "statemachine/state_representation.h"
#include "tests/statemachine/test_machine.h"

namespace sm_test {

struct SnapExitData : Orvane::StateMachine::ExitDataBase {
    int snapPoints = 0;
};
struct CountEnterData : Orvane::StateMachine::EnterDataBase {
    int count = 0;
};

}  // namespace sm_test

namespace {

using namespace sm_test;
using Orvane::StateMachine::ITransition;
using Orvane::StateMachine::StateRepresentation;
using Representation = StateRepresentation<S, T>;

TEST(StateRepresentation, DataFlowsFromTheLeavingControllerToTheEnteringState) {
    engine::ScopedLogCapture log;
    Journal journal;
    RecordingController a(journal, "A"), b(journal, "B");
    auto exitData = std::make_shared<SnapExitData>();
    exitData->snapPoints = 4;
    a.exitData = exitData;
    Machine machine("test");
    machine.Configure(S::A, &a).Permit(T::Go, S::B).OnExitData([&](ITransition<S, T>& transition) {
        auto data = std::dynamic_pointer_cast<SnapExitData>(transition.ExitData());
        journal.push_back("A consumer sees " + std::to_string(data ? data->snapPoints : -1));
    });
    machine.Configure(S::B, &b).OnGetStateData([&](ITransition<S, T>& transition) {
        auto data = std::make_shared<CountEnterData>();
        data->count = std::dynamic_pointer_cast<SnapExitData>(transition.ExitData())->snapPoints * 10;
        journal.push_back("B producer");
        return std::shared_ptr<Orvane::StateMachine::EnterDataBase>(data);
    });
    machine.Start(S::A);
    EXPECT_EQ(a.lastEnterData, nullptr);  // no producer: empty data
    journal.clear();

    machine.Fire(T::Go);

    EXPECT_EQ(journal, (Journal{"A.OnExited", "A consumer sees 4", "B producer", "B.OnEntered"}));
    auto entered = std::dynamic_pointer_cast<CountEnterData>(b.lastEnterData);
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->count, 40);
}

TEST(StateRepresentation, GetTransitionStateTellsAMissingTriggerFromFailingGuards) {
    Representation representation(S::A, nullptr);
    try {
        representation.GetTransitionState(T::Go);
        FAIL() << "expected KeyNotFoundError";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "No transition present for trigger Go");
    }

    int guardCalls = 0;
    representation.AddTransition(T::Go, S::B, engine::Delegate<bool()>([&] { return ++guardCalls, false; }));
    EXPECT_EQ(representation.GetTransitionState(T::Go), nullptr);
    representation.AddTransition(T::Go, S::C, {});
    representation.AddTransition(T::Go, S::B, engine::Delegate<bool()>([&] { return ++guardCalls, true; }));
    ASSERT_NE(representation.GetTransitionState(T::Go), nullptr);
    EXPECT_EQ(representation.GetTransitionState(T::Go)->State(), S::C);
    EXPECT_EQ(guardCalls, 3);  // guards behind the passing transition are never asked
    EXPECT_EQ(representation.permittedTriggers(), (std::vector<T>{T::Go}));
}

// Every rejected action, through the configuration handle and straight to the representation.
TEST(StateRepresentation, EmptyAndDuplicateActionsAreRejectedWithTheirMessages) {
    Journal journal;
    Machine machine("test");
    auto& configuration = machine.Configure(S::A);
    auto& representation = configuration.stateRepresentation();
    const engine::Action note = Note(journal, "note");
    representation.AddEntryAction(note);
    representation.AddExitAction(note);  // the same action in both lists is fine

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> missing = {
        {"OnEnter", [&] { configuration.OnEnter({}); }, "action parameter must not be null"},
        {"OnExit", [&] { configuration.OnExit({}); }, "action parameter must not be null"},
        {"OnGetStateData", [&] { configuration.OnGetStateData({}); }, "action parameter must not be null"},
        {"OnExitData", [&] { configuration.OnExitData({}); }, "action parameter must not be null"},
        {"AddEntryAction", [&] { representation.AddEntryAction({}); }, "Action parameter must not be null"},
        {"AddExitAction", [&] { representation.AddExitAction({}); }, "Action parameter must not be null"},
        {"SetEntryStateData", [&] { representation.SetEntryStateData({}); }, "Action parameter must not be null"},
        {"SetExitData", [&] { representation.SetExitData({}); }, "Action parameter must not be null"},
    };
    for (const auto& c : missing) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " accepted an empty action";
        } catch (const engine::MissingArgumentError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
            EXPECT_EQ(e.ParamName(), "action") << c.what;
        }
    }

    const std::vector<Case> duplicates = {
        {"OnEnter", [&] { configuration.OnEnter(note); }, "Action note is already added to entryActions"},
        {"OnExit", [&] { configuration.OnExit(note); }, "Action note is already added to exitActions"},
    };
    for (const auto& c : duplicates) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " accepted a duplicate";
        } catch (const engine::NotSupportedError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }

    machine.Start(S::A);
    machine.Dispose();
    EXPECT_EQ(journal, (Journal{"note", "note"}));  // once on entry, once on exit: the lists are unchanged
}

}  // namespace
