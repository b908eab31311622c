#pragma once
// Shared fixture of the state machine tests: small state and trigger enumerations,
// a journal that every action and controller writes to, and a controller that
// records its calls and can run a test's code from inside OnEntered.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/delegate.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_machine.h"

namespace sm_test {

enum class S { Any, A, B, C, Missing };
inline const char* ToString(S s) {
    switch (s) {
        case S::Any: return "Any";
        case S::A: return "A";
        case S::B: return "B";
        case S::C: return "C";
        case S::Missing: return "Missing";
    }
    return "?";
}

enum class T { Go, Next, Back, Stay, Jump, Fail };
inline const char* ToString(T t) {
    switch (t) {
        case T::Go: return "Go";
        case T::Next: return "Next";
        case T::Back: return "Back";
        case T::Stay: return "Stay";
        case T::Jump: return "Jump";
        case T::Fail: return "Fail";
    }
    return "?";
}

using Machine = Orvane::StateMachine::StateMachine<S, T>;
using Journal = std::vector<std::string>;

// An action that writes `text` to the journal; its text form is `text` too.
inline engine::Action Note(Journal& journal, std::string text) {
    return engine::Action([&journal, text] { journal.push_back(text); }, text);
}

class RecordingController : public Orvane::StateMachine::IStateController {
public:
    RecordingController(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

    std::function<void()> whenEntered;  // runs inside OnEntered, after it is journalled
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> exitData;  // returned by OnExited
    std::shared_ptr<Orvane::StateMachine::EnterDataBase> lastEnterData;

    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase> data) override {
        lastEnterData = data;
        journal_->push_back(name_ + ".OnEntered");
        if (whenEntered) whenEntered();
    }
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override {
        journal_->push_back(name_ + ".OnExited");
        return exitData;
    }

protected:
    Journal* journal_;
    std::string name_;
};

}  // namespace sm_test
