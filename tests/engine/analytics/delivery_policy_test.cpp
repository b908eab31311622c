#include "engine/analytics/delivery_policy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/analytics/uuid.h"

namespace {

using engine::ClassifyStatus;
using engine::DeliveryOutcome;
using engine::ParseRetryAfter;
using engine::RetryPolicy;
using std::chrono::milliseconds;

TEST(DeliveryPolicy, AnswersAreAcceptedRetriedOrRefused) {
    const std::pair<int, DeliveryOutcome> cases[] = {
        {200, DeliveryOutcome::Accepted}, {204, DeliveryOutcome::Accepted}, {299, DeliveryOutcome::Accepted},
        {0, DeliveryOutcome::Retry},      {500, DeliveryOutcome::Retry},    {503, DeliveryOutcome::Retry},
        {408, DeliveryOutcome::Retry},    {429, DeliveryOutcome::Retry},    {302, DeliveryOutcome::Retry},
        {400, DeliveryOutcome::Rejected}, {422, DeliveryOutcome::Rejected}, {413, DeliveryOutcome::TooLarge},
        {401, DeliveryOutcome::Refused},  {404, DeliveryOutcome::Refused},  {499, DeliveryOutcome::Refused},
    };
    for (auto [status, outcome] : cases) EXPECT_EQ(ClassifyStatus(status), outcome) << status;
}

TEST(DeliveryPolicy, RetryAfterReadsSecondsAndHttpDates) {
    const std::int64_t now = 1445412480000;  // Wed, 21 Oct 2015 07:28:00 GMT
    EXPECT_EQ(ParseRetryAfter("120", now), milliseconds(120000));
    EXPECT_EQ(ParseRetryAfter(" 0 ", now), milliseconds(0));
    EXPECT_EQ(ParseRetryAfter("Wed, 21 Oct 2015 07:28:30 GMT", now), milliseconds(30000));
    EXPECT_EQ(ParseRetryAfter("Wed, 21 Oct 2015 07:27:00 GMT", now), milliseconds(0));  // past
    EXPECT_EQ(ParseRetryAfter("Thu, 01 Jan 2026 00:00:00 GMT", 1767225600000 - 5000), milliseconds(5000));
    for (const char* bad : {"", "-5", "1.5", "soon", "Wed, 21 Oct 2015 07:28:30 UTC", "Wed, 21 Foo 2015 07:28:30 GMT",
                            "Wed, 32 Oct 2015 07:28:30 GMT"}) {
        EXPECT_EQ(ParseRetryAfter(bad, now), std::nullopt) << bad;
    }
}

TEST(DeliveryPolicy, TheBackoffDoublesWithJitterUpToItsCapAndHonoursRetryAfter) {
    RetryPolicy policy;  // 1 s, doubling, 5 min cap, Retry-After up to an hour
    EXPECT_EQ(policy.Delay(1, 0.0), milliseconds(500));
    EXPECT_EQ(policy.Delay(1, 1.0), milliseconds(1000));
    EXPECT_EQ(policy.Delay(2, 1.0), milliseconds(2000));
    EXPECT_EQ(policy.Delay(4, 0.5), milliseconds(6000));
    EXPECT_EQ(policy.Delay(40, 1.0), milliseconds(300000));
    EXPECT_EQ(policy.Delay(1000, 0.0), milliseconds(150000));
    EXPECT_EQ(policy.Delay(1, 0.0, milliseconds(7000)), milliseconds(7000));
    EXPECT_EQ(policy.Delay(9, 1.0, milliseconds(10)), milliseconds(256000));  // never shorter than the backoff
    EXPECT_EQ(policy.Delay(1, 0.0, milliseconds(24 * 3600 * 1000)), milliseconds(3600 * 1000));
}

TEST(Uuid, VersionFourFromTheSystemsRandomSource) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = engine::NewUuidV4();
        ASSERT_TRUE(engine::IsUuidV4(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    for (const char* bad : {"", "9b2f0c3e-58d4-1a1b-8f6e-2d7c1a0b9e34", "9b2f0c3e-58d4-4a1b-7f6e-2d7c1a0b9e34",
                            "9B2F0C3E-58D4-4A1B-8F6E-2D7C1A0B9E34", "9b2f0c3e58d44a1b8f6e2d7c1a0b9e34"}) {
        EXPECT_FALSE(engine::IsUuidV4(bad)) << bad;
    }
}

}  // namespace
