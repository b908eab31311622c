#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/cancellation.h"
#include "engine/base/log.h"
#include "statemachine/dependency_container.h"
#include "statemachine/dependency_injection_complete_handler.h"
#include "statemachine/state_representation.h"
#include "tests/statemachine/test_machine.h"

namespace sm_test {

// A base whose only marked field is private to it.
class TokenHolder {
public:
    static void RegisterInjection(DependencyInjection::Registrar<TokenHolder>& registrar) {
        registrar.Inject<&TokenHolder::baseToken>("baseToken");
    }
    const engine::CancellationToken& BaseToken() const { return baseToken; }

private:
    engine::CancellationToken baseToken;
};

// Marks a field of its own, inherits TokenHolder's, and wants to be told when both are set.
class WaitingController : public RecordingController,
                          public TokenHolder,
                          public DependencyInjection::IDependencyInjectionCompleteHandler {
public:
    using RecordingController::RecordingController;
    static void RegisterInjection(DependencyInjection::Registrar<WaitingController>& registrar) {
        registrar.Inject<&WaitingController::exitToken>("exitToken");
        registrar.Inherits<TokenHolder>();
    }
    const engine::CancellationToken& ExitToken() const { return exitToken; }

    void HandleDependencyInjectionComplete() override { journal_->push_back(name_ + ".injected " + Describe()); }
    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase> data) override {
        journal_->push_back(name_ + ".OnEntered " + Describe());
        RecordingController::OnEntered(std::move(data));
    }
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override {
        journal_->push_back(name_ + ".OnExited " + Describe());
        return nullptr;
    }

    // "live", "cancelled" or "none" for the exit token, and whether the base's field holds the same one.
    std::string Describe() const {
        std::string text = !exitToken.CanBeCanceled()           ? "none"
                           : exitToken.IsCancellationRequested() ? "cancelled"
                                                                 : "live";
        return text + (BaseToken() == exitToken ? "" : " (base differs)");
    }

private:
    engine::CancellationToken exitToken;
};

// Declares no registration of its own: TokenHolder's describes it.
class InheritingController : public RecordingController, public TokenHolder {
public:
    using RecordingController::RecordingController;
};

}  // namespace sm_test

namespace {

using namespace sm_test;
using DependencyInjection::DependencyContainer;
using Orvane::StateMachine::StateRepresentation;

static_assert(DependencyInjection::InjectableFieldType<engine::CancellationToken>);
static_assert(!DependencyInjection::InjectableFieldType<int>, "a field that cannot take the exit token is rejected");
static_assert(!DependencyInjection::InjectableFieldType<const engine::CancellationToken>);

std::vector<std::string> Describe(const std::vector<DependencyInjection::InjectableField>& fields) {
    std::vector<std::string> lines;
    for (const auto& f : fields) lines.push_back(f.declaringType + "." + f.name + " (" + f.fieldType + ")");
    return lines;
}

TEST(DependencyContainer, ListsATypesOwnMarkedFieldsThenEachBasesIncludingPrivateOnes) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Describe(DependencyContainer::GetInjectableFields<WaitingController>()),
              (Lines{"sm_test::WaitingController.exitToken (engine::CancellationToken)",
                     "sm_test::TokenHolder.baseToken (engine::CancellationToken)"}));
    EXPECT_EQ(Describe(DependencyContainer::GetInjectableFields<InheritingController>()),
              (Lines{"sm_test::TokenHolder.baseToken (engine::CancellationToken)"}));
    EXPECT_TRUE(DependencyContainer::GetInjectableFields<RecordingController>().empty());
    EXPECT_EQ(DependencyContainer::TypeName(typeid(WaitingController)), "sm_test::WaitingController");
}

// A -Go-> B -Back-> A, with A's controller waiting on its exit token.
class ExitTokenTest : public ::testing::Test {
protected:
    ExitTokenTest() {
        machine.Configure(S::A, &a).Permit(T::Go, S::B).OnEnter(engine::Action([this] {
            journal.push_back("A.enter " + a.Describe());
        })).OnExit(engine::Action([this] { journal.push_back("A.exit " + a.Describe()); }));
        machine.Configure(S::B).Permit(T::Back, S::A);
    }

    engine::ScopedLogCapture log;
    Journal journal;
    WaitingController a{journal, "A"};
    Machine machine{"test"};
};

TEST_F(ExitTokenTest, TheTokenIsInjectedBeforeTheControllerRunsAndCancelledBeforeOnExited) {
    machine.Start(S::A);
    machine.Fire(T::Go);
    EXPECT_EQ(journal, (Journal{"A.enter none", "A.injected live", "A.OnEntered live", "A.OnEntered", "A.exit live",
                                "A.OnExited cancelled"}));
}

TEST_F(ExitTokenTest, EveryVisitGetsAFreshTokenAndTheLastOneIsCancelled) {
    machine.Start(S::A);
    const engine::CancellationToken first = a.ExitToken();
    const auto& representation =
        dynamic_cast<StateRepresentation<S, T>&>(machine.GetStateRepresentation(S::A));
    EXPECT_TRUE(first == representation.ExitToken());

    machine.Fire(T::Go);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(representation.ExitToken().CanBeCanceled());

    machine.Fire(T::Back);
    EXPECT_FALSE(a.ExitToken() == first);
    EXPECT_FALSE(a.ExitToken().IsCancellationRequested());
    EXPECT_TRUE(a.BaseToken() == a.ExitToken());
}

TEST(ControllerInjection, ReachesAFieldPrivateToABaseThroughAnInheritedRegistration) {
    engine::ScopedLogCapture log;
    Journal journal;
    InheritingController inheriting(journal, "I");
    RecordingController plain(journal, "P");
    Machine machine("test");
    machine.Configure(S::A, &inheriting).Permit(T::Go, S::B);
    machine.Configure(S::B, &plain);

    machine.Start(S::A);
    EXPECT_TRUE(inheriting.BaseToken().CanBeCanceled());
    EXPECT_FALSE(inheriting.BaseToken().IsCancellationRequested());

    machine.Fire(T::Go);  // a controller that marks nothing is left alone, without a warning
    EXPECT_TRUE(inheriting.BaseToken().IsCancellationRequested());
    EXPECT_TRUE(log->Lines(engine::LogLevel::Warning).empty());
    EXPECT_EQ(journal, (Journal{"I.OnEntered", "I.OnExited", "P.OnEntered"}));
}

}  // namespace
