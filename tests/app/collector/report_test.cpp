// The report over the SQLite store: the funnel of a known history, each
// event id once, and a page that needs no script and escapes what players sent.

#include <gtest/gtest.h>

#include "app/collector/sqlite_event_store.h"
#include "app/report/html_report.h"
#include "app/report/level_catalogue.h"
#include "engine/base/errors.h"
#include "report_fixture.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using storage_test::TempFolder;

// The history holds player A's batch twice, so its 8 plays must count once: 8 of A, 4 of B, 2 of C
// and 1 of D make the expected 15 events. B's skin unlock is not among them.
TEST(Report, ReadsTheFunnelByLevelLocationAndCycleCountingEachEventOnce) {
    TempFolder folder;
    {
        // The inner block closes the writing store before the reader opens the same file.
        SqliteEventStore store(folder / "events.db");
        collector_test::WriteFixtureHistory(store);
    }
    SqliteEventStore reader(folder / "events.db", SqliteEventStore::Access::Read);
    ReportData data = ReadReport(reader, collector_test::FixtureCatalogue());
    collector_test::ExpectFixtureReport(data);

    std::string page = RenderHtmlReport(data, {"events.db", "2027-01-02T10:00:00.000Z"});
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // Player D's level is named "<img src=x>", so a raw tag here would be that name left
    // unescaped. The next check finds it escaped, which shows that it was not simply dropped.
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x&gt;"), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
}

TEST(Report, RefusesAStoreNoCollectorMadeAndReadsTheGamesCatalogue) {
    TempFolder folder;
    EXPECT_THROW(SqliteEventStore(folder / "missing.db", SqliteEventStore::Access::Read), engine::Error);
    // A refused read must not leave a new, empty database behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db"));

    auto levels = ReadLevelCatalogue(std::string(DEFLECT_SOURCE_DIR) + "/assets/settings/levels.asset");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0].levelName, "Level_1");
    EXPECT_EQ(levels[0].location, "Meadow");
    // Positions count from 0 without a gap at the end: 3 levels would end at 2.
    EXPECT_EQ(levels.back().position, static_cast<std::int64_t>(levels.size() - 1));
}

}  // namespace
