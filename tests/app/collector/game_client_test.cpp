// The game's own analytics client (its durable queue, its curl transport,
// set up from the environment as the game does) against the collector
// executable on loopback: every event the game sent is stored once.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "app/collector/sqlite_event_store.h"
#include "engine/analytics/analytics_client.h"
#include "engine/storage/stored_settings.h"
#include "game/levels/analytics.h"
#include "tests/engine/storage/storage_fixtures.h"

extern char** environ;

namespace {

using storage_test::ReadFile;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;

// deflect-collector with ARGS, its stdout in `output`; stopped by SIGTERM when dropped.
class CollectorProcess {
public:
    CollectorProcess(std::vector<std::string> args, const std::filesystem::path& output) : output_(output) {
        args.insert(args.begin(), DEFLECT_COLLECTOR_EXE);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CollectorProcess() { Stop(); }

    // The port of its "Collector listening on 127.0.0.1:PORT" line, once printed (0: it never was).
    int WaitForPort() {
        static const std::regex line("Collector listening on 127\\.0\\.0\\.1:([0-9]+)\n");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::smatch match;
        while (std::chrono::steady_clock::now() < deadline && pid_ > 0) {
            std::string text = ReadFile(output_);
            if (std::regex_search(text, match, line)) return std::stoi(match[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    // SIGTERM, and its exit status.
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
};

TEST(GameClientToCollector, EveryEventTheGameSendsIsStoredOnce) {
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the store and the client are its services
    TempFolder folder;
    std::filesystem::create_directory(folder / "game");
    CollectorProcess collector({"--port", "0", "--store", (folder / "events.db").string(), "--token", "k-7"},
                               folder / "collector.out");
    int port = collector.WaitForPort();
    ASSERT_GT(port, 0) << ReadFile(folder / "collector.out");

    ScopedEnvironment noProxy("no_proxy", "127.0.0.1");
    ScopedEnvironment dataDir("DEFLECT_DATA_DIR", (folder / "game").string());
    ScopedEnvironment url("DEFLECT_ANALYTICS_URL", "http://127.0.0.1:" + std::to_string(port) + "/events");
    ScopedEnvironment key("DEFLECT_ANALYTICS_KEY", "k-7");
    engine::StoredSettings::SetBackend(nullptr);
    engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
    engine::AnalyticsClient& client = engine::AnalyticsClient::Current();

    // 125 plays: more events than one batch holds.
    constexpr int kPlays = 125;
    for (int level = 1; level <= kPlays; ++level) {
        std::string name = "Level_" + std::to_string(level % 32 + 1);
        Analytics::SendLevelStart(level, name, level, "default", 1, false, "normal", "classic");
        Analytics::SendLevelFinish(level, name, level, "default", 1, false, "normal", "classic",
                                   level % 3 ? "win" : "lose", 12, 100, 1);
    }
    // A look bought in the skins panel: stored too, apart from the plays.
    Analytics::SendSkinUnlock("Lime Stripes", 40, 5);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((client.Queue().Count() > 0 || client.Delivering()) && std::chrono::steady_clock::now() < deadline) {
        client.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client.Queue().Count(), 0u);
    EXPECT_EQ(client.Failures(), 0);
    std::string install = client.InstallId();
    std::string session = client.SessionId();
    engine::AnalyticsClient::Install(nullptr);
    engine::StoredSettings::SetBackend(nullptr);
    EXPECT_EQ(collector.Stop(), 0);  // a clean stop on SIGTERM

    SqliteEventStore store(folder / "events.db");
    auto rows = store.Query(
        "SELECT count(*), count(DISTINCT id), min(seq), max(seq), min(install), max(install), min(session), "
        "sum(name = 'level_finish' AND result = 'win') FROM events",
        {});
    EXPECT_EQ(rows.rows.at(0), (std::vector<std::string>{"250", "250", "1", "250", install, install, session,
                                                         std::to_string(kPlays - kPlays / 3)}));
    EXPECT_EQ(store.Query("SELECT skin_name, price, balance_after, seq, install FROM skin_unlocks", {}).rows,
              (std::vector<std::vector<std::string>>{{"Lime Stripes", "40", "5", "251", install}}));
}

}  // namespace
