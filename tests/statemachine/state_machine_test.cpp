#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "statemachine/state_machine.h"
#include "tests/statemachine/test_machine.h"

namespace {

using sm_test::Journal;
using sm_test::Machine;
using sm_test::Note;
using sm_test::RecordingController;
using sm_test::S;
using sm_test::T;
using Lines = std::vector<std::string>;

// A -Go-> B -Next-> C -Back-> A, each state journalling its entry and exit, A and
// B with recording controllers.
class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() {
        machine.Configure(S::A, &a).Permit(T::Go, S::B).OnEnter(Note(journal, "A.enter")).OnExit(Note(journal, "A.exit"));
        machine.Configure(S::B, &b).Permit(T::Next, S::C).OnEnter(Note(journal, "B.enter")).OnExit(Note(journal, "B.exit"));
        machine.Configure(S::C).Permit(T::Back, S::A).OnEnter(Note(journal, "C.enter")).OnExit(Note(journal, "C.exit"));
    }

    engine::ScopedLogCapture log;
    Journal journal;
    RecordingController a{journal, "A"};
    RecordingController b{journal, "B"};
    Machine machine{"test"};
};

TEST_F(StateMachineTest, ATriggerFiredWhileStartEntersIsProcessedNestedAfterTheStartLine) {
    S seenInEntry = S::Missing;
    a.whenEntered = [&] {
        seenInEntry = machine.currentState();
        machine.Fire(T::Go);
        journal.push_back("A.fired");
    };
    machine.Configure(S::B).OnEnter(engine::Action([&] { journal.push_back("B sees " + std::string(ToString(machine.currentState()))); }));

    machine.Start(S::A);

    EXPECT_EQ(seenInEntry, S::A);
    EXPECT_EQ(journal, (Journal{"A.enter", "A.OnEntered", "A.exit", "A.OnExited", "B.enter", "B sees A",
                                "B.OnEntered", "A.fired"}));
    EXPECT_EQ(log->Lines(), (Lines{"State Machine (test Started A", "SM test; CURRENT STATE B"}));
    EXPECT_EQ(machine.currentState(), S::B);
}

TEST_F(StateMachineTest, TriggersFiredDuringAChangeRunAfterItInFiringOrder) {
    machine.Start(S::A);
    b.whenEntered = [&] {
        machine.Fire(T::Next);
        machine.Fire(T::Back);  // judged against C, reached by Next; B does not permit it
        journal.push_back("B.entered done");
    };
    journal.clear();

    machine.Fire(T::Go);

    EXPECT_EQ(journal, (Journal{"A.exit", "A.OnExited", "B.enter", "B.OnEntered", "B.entered done", "B.exit",
                                "B.OnExited", "C.enter", "C.exit", "A.enter", "A.OnEntered"}));
    EXPECT_EQ(log->Lines(), (Lines{"State Machine (test Started A", "SM test; CURRENT STATE B",
                                   "SM test; CURRENT STATE C", "SM test; CURRENT STATE A"}));
}

TEST_F(StateMachineTest, ATriggerTheStateDoesNotPermitIsLoggedAndDropped) {
    machine.Start(S::A);
    journal.clear();
    machine.Fire(T::Back);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log->Lines().back(), "test 'Back' trigger is not configured for 'A' state.");
    EXPECT_EQ(machine.currentState(), S::A);
}

TEST_F(StateMachineTest, ASelfTransitionNeitherExitsNorEntersButIsLogged) {
    machine.Configure(S::A).Permit(T::Stay, S::A);
    machine.Start(S::A);
    auto& representation =
        dynamic_cast<Orvane::StateMachine::StateRepresentation<S, T>&>(machine.GetStateRepresentation(S::A));
    const auto token = representation.ExitToken();
    journal.clear();

    machine.Fire(T::Stay);

    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log->Lines().back(), "SM test; CURRENT STATE A");
    EXPECT_EQ(machine.currentState(), S::A);
    EXPECT_TRUE(representation.ExitToken() == token);
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST_F(StateMachineTest, AnUnconfiguredDestinationRaisesBeforeAnyExitStep) {
    machine.Configure(S::A).Permit(T::Jump, S::Missing);
    machine.Start(S::A);
    journal.clear();
    try {
        machine.Fire(T::Jump);
        FAIL() << "expected NotSupportedError";
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "State Missing is not configured yet so no representation exists for it!");
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.currentState(), S::A);
}

TEST_F(StateMachineTest, AfterAnErrorLeavesFireTheQueueIsEmptyAndTheNextTriggerRuns) {
    machine.Configure(S::B).Permit(T::Fail, S::Missing);
    machine.Start(S::A);
    b.whenEntered = [&] {
        machine.Fire(T::Fail);
        machine.Fire(T::Next);  // waits behind Fail and is dropped with it
    };

    EXPECT_THROW(machine.Fire(T::Go), engine::NotSupportedError);
    EXPECT_EQ(machine.currentState(), S::B);
    EXPECT_EQ(log->Lines(), (Lines{"State Machine (test Started A", "SM test; CURRENT STATE B"}));

    machine.Fire(T::Next);
    EXPECT_EQ(machine.currentState(), S::C);
    EXPECT_EQ(log->Lines().back(), "SM test; CURRENT STATE C");
}

TEST_F(StateMachineTest, TheFirstTransitionWhoseGuardPassesIsTaken) {
    machine.Configure(S::A).Permit(T::Go, S::C);  // behind Go -> B: never taken
    auto& representation = machine.GetStateRepresentation(S::A);
    representation.AddTransition(T::Jump, S::B, engine::Delegate<bool()>([] { return false; }));
    representation.AddTransition(T::Jump, S::C, {});
    representation.AddTransition(T::Stay, S::B, engine::Delegate<bool()>([] { return false; }));
    representation.AddTransition(T::Stay, S::C, engine::Delegate<bool()>([] { return false; }));
    machine.Configure(S::Any).Permit(T::Stay, S::B).SetAsAnyState();
    machine.Start(S::A);

    machine.Fire(T::Stay);  // every guard fails: nothing happens, the any-state is not asked
    EXPECT_EQ(machine.currentState(), S::A);
    EXPECT_EQ(log->Lines(), (Lines{"State Machine (test Started A"}));

    machine.Fire(T::Jump);
    EXPECT_EQ(machine.currentState(), S::C);
    machine.Fire(T::Back);
    machine.Fire(T::Go);
    EXPECT_EQ(machine.currentState(), S::B);
}

TEST_F(StateMachineTest, AGuardsErrorPropagatesAndIsNotTakenForAMissingTransition) {
    machine.GetStateRepresentation(S::A).AddTransition(
        T::Jump, S::C, engine::Delegate<bool()>([]() -> bool { throw engine::Error("guard failed"); }));
    machine.Configure(S::Any).Permit(T::Jump, S::B).SetAsAnyState();
    machine.Start(S::A);
    EXPECT_THROW(machine.Fire(T::Jump), engine::Error);
    EXPECT_EQ(machine.currentState(), S::A);
}

TEST_F(StateMachineTest, TheAnyStatesTriggersWorkFromEveryStateWithoutEnteringIt) {
    machine.Configure(S::Any).Permit(T::Go, S::C).Permit(T::Jump, S::C).OnEnter(Note(journal, "Any.enter")).OnExit(
        Note(journal, "Any.exit")).SetAsAnyState();
    machine.Start(S::A);
    EXPECT_EQ(machine.permittedTriggers(), (std::vector<T>{T::Go, T::Jump}));
    EXPECT_EQ(machine.ToString(), "test Current state: A | Permitted triggers: Go, Jump, ");

    machine.Fire(T::Go);  // A's own transition wins over the any-state's
    EXPECT_EQ(machine.currentState(), S::B);
    journal.clear();
    machine.Fire(T::Jump);
    EXPECT_EQ(machine.currentState(), S::C);
    EXPECT_EQ(journal, (Journal{"B.exit", "B.OnExited", "C.enter"}));

    try {
        machine.Configure(S::B).SetAsAnyState();
        FAIL() << "expected engine::Error";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "AnyState already set: Any");
    }
}

TEST_F(StateMachineTest, ToStringEndsAtTheSeparatorWithoutPermittedTriggers) {
    Machine bare("bare");
    bare.Configure(S::A);
    bare.Start(S::A);
    EXPECT_EQ(bare.ToString(), "bare Current state: A | Permitted triggers: ");
}

TEST_F(StateMachineTest, ConfiguringAStateAgainKeepsItsFirstController) {
    RecordingController other(journal, "other");
    EXPECT_EQ(&machine.Configure(S::A, &other), &machine.Configure(S::A));
    machine.Start(S::A);
    EXPECT_EQ(journal, (Journal{"A.enter", "A.OnEntered"}));
}

TEST_F(StateMachineTest, AnUnconfiguredStateHasNoRepresentation) {
    try {
        machine.Start(S::Missing);
        FAIL() << "expected NotSupportedError";
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "State Missing is not configured yet so no representation exists for it!");
    }
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(StateMachineTest, DisposeForcesTheCurrentStatesExitAndLeavesTheMachineUsable) {
    machine.Start(S::A);
    auto& representation =
        dynamic_cast<Orvane::StateMachine::StateRepresentation<S, T>&>(machine.GetStateRepresentation(S::A));
    const auto token = representation.ExitToken();
    journal.clear();

    machine.Dispose();
    EXPECT_EQ(journal, (Journal{"A.exit", "A.OnExited"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(machine.currentState(), S::A);

    machine.Dispose();  // forced: runs on the inactive state too
    EXPECT_EQ(journal, (Journal{"A.exit", "A.OnExited", "A.exit", "A.OnExited"}));

    machine.Fire(T::Go);  // A is inactive, so only B is entered
    EXPECT_EQ(machine.currentState(), S::B);
}

}  // namespace
