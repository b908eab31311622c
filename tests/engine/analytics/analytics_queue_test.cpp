#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analytics_fixtures.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_queue.h"
#include "engine/base/log.h"

namespace {

using analytics_test::ReadFile;
using analytics_test::SteppingClock;
using analytics_test::TempFolder;
using analytics_test::WriteFile;
using engine::AnalyticsClient;
using engine::AnalyticsParameters;
using engine::AnalyticsQueue;

std::vector<std::uint64_t> Sequences(const AnalyticsQueue& queue) {
    std::vector<std::uint64_t> sequences;
    for (const auto& entry : queue.Pending()) sequences.push_back(entry.sequence);
    return sequences;
}

std::string Line(std::uint64_t sequence, const std::string& name) {
    return R"({"seq":)" + std::to_string(sequence) + R"(,"time":"2024-05-01T09:30:00.250Z","name":")" + name +
           R"(","params":[{"key":"n","kind":"int","value":)" + std::to_string(sequence) + "}]}";
}

TEST(AnalyticsQueue, EachReportedEventIsOnTheDiskInOrderWhenReportEventReturns) {
    TempFolder folder;
    engine::ScopedLogCapture log;
    AnalyticsClient client(AnalyticsQueue(folder.Path()), nullptr, SteppingClock());
    client.ReportEvent("level_start", AnalyticsParameters().Add("level_number", 1).Add("level_random", false));
    client.ReportEvent("level_finish", AnalyticsParameters().Add("result", "lose").Add("time", 13));

    // Read back while the client is alive: nothing waits for a flush at exit.
    EXPECT_EQ(ReadFile(folder / AnalyticsQueue::kEventsFileName),
              R"({"seq":1,"time":"2024-05-01T09:30:00.250Z","name":"level_start","params":[)"
              R"({"key":"level_number","kind":"int","value":1},{"key":"level_random","kind":"bool","value":false}]})"
              "\n"
              R"({"seq":2,"time":"2024-05-01T09:30:01.250Z","name":"level_finish","params":[)"
              R"({"key":"result","kind":"text","value":"lose"},{"key":"time","kind":"int","value":13}]})"
              "\n");

    AnalyticsQueue reopened(folder.Path());
    EXPECT_EQ(Sequences(reopened), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(reopened.Pending()[1].line, client.Queue().Pending()[1].line);
    EXPECT_EQ(reopened.Push("next", {}, "t"), 3u);
    EXPECT_TRUE(log->Entries().empty());
}

// Files as a crash, a full disk or a bad copy may leave them. Whatever the
// damage, the good pending events are kept, the queue numbers on from the
// highest number seen, and the next event is stored readably.
TEST(AnalyticsQueue, DamagedFilesLoseNoGoodEvent) {
    struct Case {
        const char* what;
        std::string events;
        std::optional<std::string> sent;
        std::vector<std::uint64_t> pending;
        std::uint64_t next;                 // the number of the next event
        std::vector<std::string> warnings;  // with <events> and <sent> for the files
    };
    const std::string good = Line(1, "a") + "\n" + Line(2, "b") + "\n";
    const std::string skipped = "Analytics: skipped line ";
    const Case cases[] = {
        {"a half-written last line", good + R"({"seq":3,"time":"2024-05-01T09:)", std::nullopt, {1, 2}, 3,
         {skipped + "3 of <events>, which is not a readable event (not valid JSON); the other events are kept."}},
        {"garbage between good lines", Line(1, "a") + "\n\x01\xFFgarbage\n\n" + Line(2, "b") + "\n", std::nullopt,
         {1, 2}, 3,
         {skipped + "2 of <events>, which is not a readable event (not valid JSON); the other events are kept."}},
        {"a good last line without its line break", Line(1, "a") + "\n" + Line(2, "b"), std::nullopt, {1, 2}, 3, {}},
        {"a line written twice", good + Line(2, "b") + "\n", std::nullopt, {1, 2}, 3,
         {skipped + "3 of <events>, which is not a readable event (its number 2 is not above the number 2 "
                    "before it); the other events are kept."}},
        {"delivered events not yet dropped", good, R"({"sentThrough":1})", {2}, 3, {}},
        {"everything delivered", "", R"({"sentThrough":9})", {}, 10, {}},
        {"an unreadable marker", good, "{", {1, 2}, 3,
         {"Analytics: <sent> could not be read (it does not hold {\"sentThrough\": a number}); events delivered "
          "before may be sent again."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::filesystem::path events = folder / AnalyticsQueue::kEventsFileName;
        std::filesystem::path sent = folder / AnalyticsQueue::kSentFileName;
        WriteFile(events, c.events);
        if (c.sent) WriteFile(sent, *c.sent);
        engine::ScopedLogCapture log;

        AnalyticsQueue queue(folder.Path());
        EXPECT_EQ(Sequences(queue), c.pending);
        std::vector<std::string> warnings;
        for (std::string warning : c.warnings) {
            for (auto [marker, file] : {std::pair{"<events>", events}, std::pair{"<sent>", sent}}) {
                auto at = warning.find(marker);
                if (at != std::string::npos) warning.replace(at, std::string(marker).size(), file.string());
            }
            warnings.push_back(warning);
        }
        EXPECT_EQ(log->Lines(engine::LogLevel::Warning), warnings);

        EXPECT_EQ(queue.Push("next", {}, "t"), c.next);
        log->Clear();
        AnalyticsQueue reopened(folder.Path());
        std::vector<std::uint64_t> expected = c.pending;
        expected.push_back(c.next);
        EXPECT_EQ(Sequences(reopened), expected);
        EXPECT_TRUE(log->Entries().empty()) << log->Lines().front();
    }
}

TEST(AnalyticsQueue, AnEventThatCouldNotBeSavedIsSavedWithTheNextOne) {
    TempFolder folder;
    std::filesystem::path events = folder / AnalyticsQueue::kEventsFileName;
    engine::ScopedLogCapture log;
    AnalyticsClient client(AnalyticsQueue(folder.Path()), nullptr, SteppingClock());
    std::filesystem::create_directory(events);  // in the way of the file

    client.ReportEvent("first", {});
    EXPECT_EQ(log->Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"Analytics: could not save the event \"first\" to " + events.string() +
                                       " (Is a directory); it is kept for this run and saved with the next event."});
    EXPECT_EQ(client.Queue().UnsavedCount(), 1u);
    EXPECT_EQ(client.Queue().Pending().size(), 1u);

    std::filesystem::remove(events);
    log->Clear();
    client.ReportEvent("second", {});
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(client.Queue().UnsavedCount(), 0u);
    EXPECT_EQ(ReadFile(events), client.Queue().Pending()[0].line + "\n" + client.Queue().Pending()[1].line + "\n");
    EXPECT_EQ(Sequences(AnalyticsQueue(folder.Path())), (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
