#include <gtest/gtest.h>

#include <ctime>

#include "game/util/time_utils.h"

namespace {

TEST(TimeUtils, CurrentTimeIsSecondsSinceTheUnixEpoch) {
    const std::time_t before = std::time(nullptr);
    const auto now = Utility::TimeUtils::GetCurrentTime();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, after + 1);
}

}  // namespace
