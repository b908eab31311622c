#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "statemachine/text_form.h"

namespace sm_text {

enum class Phase { Idle, Running };
const char* ToString(Phase phase) { return phase == Phase::Idle ? "Idle" : "Running"; }

struct Named {
    std::string ToString() const { return "named"; }
};

}  // namespace sm_text

namespace {

using Orvane::StateMachine::TextOf;

TEST(TextOf, WritesEachKindOfValueByItsOwnRule) {
    EXPECT_EQ(TextOf(sm_text::Phase::Running), "Running");
    EXPECT_EQ(TextOf(sm_text::Named{}), "named");
    EXPECT_EQ(TextOf(std::string("Loading")), "Loading");
    EXPECT_EQ(TextOf("Loading"), "Loading");
    EXPECT_EQ(TextOf(-3), "-3");
    EXPECT_EQ(TextOf(1.5), "1.5");
    EXPECT_EQ(TextOf(true), "true");
}

TEST(TextOf, AnEmptyReferenceIsEmptyText) {
    EXPECT_EQ(TextOf(std::shared_ptr<std::string>()), "");
    EXPECT_EQ(TextOf(std::make_shared<sm_text::Phase>(sm_text::Phase::Idle)), "Idle");
    EXPECT_EQ(TextOf(static_cast<const char*>(nullptr)), "");
}

}  // namespace
