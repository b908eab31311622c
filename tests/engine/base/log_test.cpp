#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace {

TEST(Log, CaptureKeepsLevelsAndExactLines) {
    engine::ScopedLogCapture log;
    engine::Log::Info("State Machine (gameroot Started Loading");
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"State Machine (gameroot Started Loading", "careful", "broken"}));
    EXPECT_EQ(log->Lines(engine::LogLevel::Warning), std::vector<std::string>{"careful"});
    EXPECT_TRUE(log->Has("broken"));
    EXPECT_FALSE(log->Has("broke"));
    EXPECT_TRUE(log->Contains("broke"));
}

TEST(Errors, CarryTheirExactMessage) {
    engine::MissingArgumentError missing("action", "action parameter must not be null");
    EXPECT_STREQ(missing.what(), "action parameter must not be null");
    EXPECT_EQ(missing.ParamName(), "action");
    const engine::Error& general = engine::KeyNotFoundError("No transition present for trigger Built");
    EXPECT_STREQ(general.what(), "No transition present for trigger Built");
    EXPECT_STREQ(engine::NullReferenceError("Can't find COMPONENT SINGLETON!").what(),
                 "Can't find COMPONENT SINGLETON!");
}

}  // namespace
