#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/browser_analytics_queue.h"
#include "engine/base/log.h"
#include "../storage/fake_browser_storage.h"

namespace {

using engine::BrowserAnalyticsQueue;
using engine::LogLevel;

// A real event line with sequence `n` (the queue checks every event it loads).
std::string Event(int n) {
    engine::AnalyticsEvent event;
    event.sequence = static_cast<std::uint64_t>(n);
    event.time = "2027-01-02T10:00:00.000Z";
    event.name = "level_start";
    event.parameters.Add("level_number", n);
    return event.ToJsonLine();
}

std::string Batch(int dropped, std::initializer_list<int> events) {
    std::string body = "{\"dropped\":" + std::to_string(dropped) + ",\"events\":[";
    bool first = true;
    for (int n : events) body += (first ? "" : ",") + Event(n), first = false;
    return body + "]}";
}

class BrowserAnalyticsQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<BrowserAnalyticsQueue> Open(engine::AnalyticsQueueLimits limits = BrowserAnalyticsQueue::kDefaultLimits,
                                                std::string tab = {}) {
        return std::make_unique<BrowserAnalyticsQueue>(
            std::make_unique<storage_test::FakeBrowserStorage>(entries_, refuse_), limits, std::move(tab));
    }
    std::map<std::string, std::string> entries_;
    bool refuse_ = false;
    engine::ScopedLogCapture log_;
};

TEST_F(BrowserAnalyticsQueueTest, EventsOutliveAReloadUntilDeliveredAndSequencesNeverGoBack) {
    {
        auto queue = Open();
        for (int n = 11; n <= 13; ++n) queue->Append(n, Event(n));
        auto batch = queue->OldestBatch(2, 1 << 20);
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->body, Batch(0, {11, 12}));
        queue->Remove(*batch, true);
    }
    auto reloaded = Open();
    EXPECT_EQ(reloaded->Count(), 1u);
    EXPECT_EQ(reloaded->LastSequence(), 13u);
    reloaded->Append(14, Event(14));
    auto batch = reloaded->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, Batch(0, {13, 14}));
    reloaded->Remove(*batch, true);
    EXPECT_EQ(Open()->Count(), 0u);
    EXPECT_EQ(entries_.size(), 1u) << "only the counters stay behind";
    EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty());
}

// Two tabs of the game on one storage: each writes under its own mark, so
// neither overwrites the other's events however their counters run, and a
// later page finds all of them, oldest first.
TEST_F(BrowserAnalyticsQueueTest, TwoTabsNeverWriteOverEachOthersEvents) {
    auto first = Open(BrowserAnalyticsQueue::kDefaultLimits, "aaaaaaaaaaaa");
    auto second = Open(BrowserAnalyticsQueue::kDefaultLimits, "bbbbbbbbbbbb");
    for (int n = 1; n <= 3; ++n) {
        first->Append(n, Event(n));
        second->Append(10 + n, Event(10 + n));
    }
    EXPECT_EQ(entries_.count("deflect-analytics.aaaaaaaaaaaa.1"), 1u);
    EXPECT_EQ(entries_.count("deflect-analytics.bbbbbbbbbbbb.1"), 1u);
    auto later = Open();
    EXPECT_NE(later->Tab(), "aaaaaaaaaaaa");
    EXPECT_EQ(later->Tab().size(), 12u);
    ASSERT_EQ(later->Count(), 6u);
    auto batch = later->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, Batch(0, {1, 2, 3, 11, 12, 13}));
    later->Remove(*batch, true);
    EXPECT_EQ(entries_.size(), 1u) << "every delivered event leaves the storage, whichever tab wrote it";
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

// A damaged event is dropped alone and counted: the good ones around it go
// out in one batch the collector accepts. Keys of other forms are left alone.
TEST_F(BrowserAnalyticsQueueTest, ADamagedEventIsDroppedAloneAndCounted) {
    entries_["deflect-analytics.7"] = Event(7);                        // an older version's key
    entries_["deflect-analytics.0123456789ab.2"] = Event(8);
    entries_["deflect-analytics.9"] = "{\"seq\":9,\"name\":\"level_start\"";  // cut short
    entries_["deflect-analytics.10"] = "{\"seq\":10}";                  // fields missing
    entries_["deflect-analytics.x"] = Event(11);                       // not the queue's
    entries_["deflect-analytics.state"] = "garbage";
    entries_["deflect.Level"] = "i:3";
    auto queue = Open();
    EXPECT_EQ(queue->Count(), 2u);
    EXPECT_EQ(queue->Dropped(), 2u);
    EXPECT_EQ(queue->LastSequence(), 8u);
    EXPECT_EQ(log_->Lines(LogLevel::Warning).size(), 4u);
    EXPECT_EQ(entries_.count("deflect-analytics.9"), 0u) << "a damaged event leaves the storage";
    EXPECT_EQ(entries_.count("deflect-analytics.x"), 1u) << "a foreign entry is left as it is";
    auto batch = queue->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, Batch(2, {7, 8}));
    queue->Remove(*batch, true);
    EXPECT_EQ(Open()->Dropped(), 0u) << "the delivery settled the count";
}

TEST_F(BrowserAnalyticsQueueTest, BoundsDropTheOldestCountingThem) {
    auto queue = Open({2, 1 << 20});
    for (int n = 1; n <= 3; ++n) queue->Append(n, Event(n));
    EXPECT_EQ(queue->Count(), 2u);
    EXPECT_EQ(queue->Dropped(), 1u);
    EXPECT_EQ(entries_.size(), 3u) << "the dropped event leaves the storage";
    auto batch = queue->OldestBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, Batch(1, {2, 3}));
    queue->Remove(*batch, false);
    EXPECT_EQ(Open({2, 1 << 20})->Dropped(), 3u) << "a refused batch is counted, and the count is kept";
}

}  // namespace
