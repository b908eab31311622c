#pragma once
// A small history of four players with a known funnel, written into any
// event store (a batch twice, as a retry would), and what the report must
// read from it.

#include <gtest/gtest.h>

#include "app/collector/event_store.h"
#include "app/report/funnel_data.h"
#include "engine/analytics/uuid.h"

namespace collector_test {

inline std::vector<CatalogueLevel> FixtureCatalogue() {
    return {{"L1", "Meadow", 0}, {"L2", "Meadow", 1}, {"L3", "Harbour", 2}};
}

// A: loses L1, wins it, wins L2, loses L3. B: wins L1, loses L2. C (its second
// cycle, in a random order): wins L1. D: starts a level the catalogue lacks.
inline void WriteFixtureHistory(EventStore& store) {
    struct Play {
        const char* level;
        const char* result;  // nullptr: a start
        int time;
    };
    auto batch = [](const std::vector<Play>& plays, int loop, std::uint64_t dropped) {
        StoredBatch out;
        out.install = engine::NewUuidV4();
        std::string session = engine::NewUuidV4();
        out.dropped = dropped;
        out.received = "2027-01-02T10:00:00.000Z";
        out.day = "2027-01-02";
        std::uint64_t seq = 0;
        for (const Play& play : plays) {
            StoredEvent e;
            e.id = engine::NewUuidV4();
            e.install = out.install;
            e.session = session;
            e.seq = ++seq;
            e.clientTime = "2027-01-02T09:59:00.000Z";
            e.received = out.received;
            e.day = out.day;
            e.name = play.result ? "level_finish" : "level_start";
            e.levelNumber = 1;
            e.levelName = play.level;
            e.levelCount = 1;
            e.levelDiff = "default";
            e.levelLoop = loop;
            e.levelRandom = loop > 1;
            e.levelType = "normal";
            e.gameMode = "classic";
            if (play.result) {
                e.result = play.result;
                e.time = play.time;
                e.progress = 100;
                e.continueCount = 1;
            }
            out.events.push_back(e);
        }
        out.firstId = out.events.front().id;
        return out;
    };
    StoredBatch a = batch({{"L1", nullptr, 0}, {"L1", "lose", 3}, {"L1", nullptr, 0}, {"L1", "win", 10},
                           {"L2", nullptr, 0}, {"L2", "win", 20}, {"L3", nullptr, 0}, {"L3", "lose", 4}},
                          1, 2);
    StoredBatch b = batch({{"L1", nullptr, 0}, {"L1", "win", 6}, {"L2", nullptr, 0}, {"L2", "lose", 5}}, 1, 0);
    // A look bought between two plays: kept beside the events, never counted by the report.
    StoredEvent unlock;
    unlock.id = engine::NewUuidV4();
    unlock.install = b.install;
    unlock.session = b.events[1].session;
    unlock.seq = b.events.size() + 1;
    unlock.clientTime = b.events[1].clientTime;
    unlock.received = b.received;
    unlock.day = b.day;
    unlock.name = "skin_unlock";
    unlock.skinName = "Lime Stripes";
    unlock.price = 40;
    unlock.balanceAfter = 5;
    b.events.insert(b.events.begin() + 2, unlock);
    StoredBatch c = batch({{"L1", nullptr, 0}, {"L1", "win", 8}}, 2, 0);
    StoredBatch d = batch({{"<img src=x>", nullptr, 0}}, 1, 0);
    store.Write({&a, &b});
    store.Write({&a, &c, &d});  // A's batch again: a retry after a lost answer
}

struct ExpectedRow {
    const char* name;
    std::int64_t players, starts, finishes, wins, winners;
    std::optional<double> tries, median;
    std::int64_t churned;
};

inline void ExpectRows(const std::vector<FunnelRow>& rows, const std::vector<ExpectedRow>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FunnelRow& r = rows[i];
        const ExpectedRow& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.name, e.name);
        EXPECT_EQ((std::vector<std::int64_t>{r.players, r.starts, r.finishes, r.wins, r.winners, r.churned}),
                  (std::vector<std::int64_t>{e.players, e.starts, e.finishes, e.wins, e.winners, e.churned}));
        EXPECT_EQ(r.triesToFirstWin.has_value(), e.tries.has_value());
        if (r.triesToFirstWin && e.tries) EXPECT_NEAR(*r.triesToFirstWin, *e.tries, 1e-9);
        EXPECT_EQ(r.medianWinSeconds, e.median);
    }
}

// What every store's report reads from WriteFixtureHistory.
inline void ExpectFixtureReport(const ReportData& data) {
    EXPECT_EQ(data.events, 15);
    EXPECT_EQ(data.installs, 4);
    EXPECT_EQ(data.sessions, 4);
    EXPECT_EQ(data.droppedEvents, 2);
    EXPECT_EQ(data.firstDay, "2027-01-02");
    ASSERT_EQ(data.days.size(), 1u);
    EXPECT_EQ(data.days[0].newInstalls, 4);
    // Tries count the starts up to the first win; the median is the middle win time (the upper of two).
    ExpectRows(data.levels, {{"L1", 3, 4, 4, 3, 3, 4.0 / 3, 8, 1},
                             {"L2", 2, 2, 2, 1, 1, 1.0, 20, 1},
                             {"L3", 1, 1, 1, 0, 0, std::nullopt, std::nullopt, 1},
                             {"<img src=x>", 1, 1, 0, 0, 0, std::nullopt, std::nullopt, 1}});
    ExpectRows(data.locations, {{"Meadow", 3, 6, 6, 4, 3, 4.0 / 3, 10, 2},
                                {"Harbour", 1, 1, 1, 0, 0, std::nullopt, std::nullopt, 1},
                                {"(not in the catalogue)", 1, 1, 0, 0, 0, std::nullopt, std::nullopt, 1}});
    ExpectRows(data.cycles, {{"cycle 1", 3, 7, 6, 3, 2, 1.5, 10, 3},
                             {"cycle 2, random order", 1, 1, 1, 1, 1, 1.0, 8, 1}});
}

}  // namespace collector_test
