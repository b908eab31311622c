#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/analytics/browser_analytics_queue.h"
#include "engine/base/log.h"
#include "../storage/fake_browser_storage.h"

namespace {

using engine::BrowserAnalyticsQueue;
using engine::LogLevel;

std::string Event(int n) { return "{\"n\":" + std::to_string(n) + "}"; }

class BrowserAnalyticsQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<BrowserAnalyticsQueue> Open(engine::AnalyticsQueueLimits limits = BrowserAnalyticsQueue::kDefaultLimits) {
        return std::make_unique<BrowserAnalyticsQueue>(
            std::make_unique<storage_test::FakeBrowserStorage>(entries_, refuse_), limits);
    }
    std::map<std::string, std::string> entries_;
    bool refuse_ = false;
    engine::ScopedLogCapture log_;
};

TEST_F(BrowserAnalyticsQueueTest, EventsOutliveAReloadUntilDeliveredAndSequencesNeverGoBack) {
    {
        auto queue = Open();
        for (int n = 1; n <= 3; ++n) queue->Append(10 + n, Event(n));
        auto batch = queue->OldestBatch(2, 1 << 20);
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->body, "{\"dropped\":0,\"events\":[{\"n\":1},{\"n\":2}]}");
        queue->Remove(*batch, true);
    }
    auto reloaded = Open();
    EXPECT_EQ(reloaded->Count(), 1u);
    EXPECT_EQ(reloaded->LastSequence(), 13u);
    reloaded->Append(14, Event(4));
    auto batch = reloaded->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, "{\"dropped\":0,\"events\":[{\"n\":3},{\"n\":4}]}");
    reloaded->Remove(*batch, true);
    EXPECT_EQ(Open()->Count(), 0u);
    EXPECT_EQ(entries_.size(), 1u) << "only the counters stay behind";
    EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty());
}

TEST_F(BrowserAnalyticsQueueTest, ARefusedWriteKeepsTheEventForTheRunWithOneWarning) {
    auto queue = Open();
    refuse_ = true;
    queue->Append(1, Event(1));
    queue->Append(2, Event(2));
    EXPECT_EQ(queue->Count(), 2u);
    EXPECT_EQ(log_->Lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log_->Contains("QuotaExceededError"));
    auto batch = queue->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->count, 2u);
    refuse_ = false;
    queue->Remove(*batch, true);
    EXPECT_EQ(queue->Count(), 0u);
}

TEST_F(BrowserAnalyticsQueueTest, DamageIsSkippedAndBoundsDropTheOldestCountingThem) {
    entries_["deflect-analytics.7"] = Event(7);
    entries_["deflect-analytics.x"] = Event(8);
    entries_["deflect-analytics.9"] = "not json";
    entries_["deflect-analytics.state"] = "garbage";
    entries_["deflect.Level"] = "i:3";
    auto queue = Open({2, 1 << 20});
    EXPECT_EQ(queue->Count(), 1u);
    EXPECT_EQ(queue->Dropped(), 0u);
    EXPECT_EQ(log_->Lines(LogLevel::Warning).size(), 3u);
    EXPECT_EQ(entries_.count("deflect-analytics.x"), 1u) << "damage is left as it is";

    queue->Append(20, Event(20));
    queue->Append(21, Event(21));
    EXPECT_EQ(queue->Count(), 2u);
    EXPECT_EQ(queue->Dropped(), 1u);
    EXPECT_EQ(entries_.count("deflect-analytics.7"), 0u) << "the dropped event leaves the storage";
    auto batch = queue->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, "{\"dropped\":1,\"events\":[{\"n\":20},{\"n\":21}]}");
    queue->Remove(*batch, false);
    EXPECT_EQ(Open({2, 1 << 20})->Dropped(), 3u) << "a refused batch is counted, and the count is kept";
}

}  // namespace
