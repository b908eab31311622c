// The analytics collector under load, and killed in the middle.
//
//   collector_load run --collector EXE (--store FILE | --clickhouse URL|local) --clients N --plays P
//                      [--work DIR] [--kill-after-ms MS] [--token TOKEN]
//   collector_load flush --data-dir DIR --url URL
//
// run: starts deflect-collector, then N client processes, each the game's own
// analytics client (its SQLite queue in a folder of its own, its curl
// transport) reporting the events of P plays (a level start and a level
// finish each, with the game's parameters) as fast as it can, and waiting
// until its queue is empty. With --kill-after-ms the collector is killed
// (SIGKILL) that long after the clients start and started again on the same
// port. At the end every event id a client logged must be in the store
// exactly once, and the report's queries must count each once. Prints
// RESULT lines: events stored per second, the p50/p99 time from a batch
// being handed to the transport to its answer, the collector's peak memory.
//
// flush: delivers what the game left queued in its data folder DIR, as the
// game does at its next start, and returns once the queue is empty.
//
// --clickhouse local starts a ClickHouse server of its own in the work folder
// (tests/app/collector/clickhouse_server.h) and reports its peak memory too;
// the store's tables are made by the collector.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "app/collector/store_options.h"
#include "app/report/funnel_data.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/curl_analytics_transport.h"
#include "engine/analytics/sqlite_analytics_queue.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "tests/app/collector/clickhouse_server.h"

// Handed to posix_spawn so that the collector gets this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The game's transport, timing each delivery from Start to its answer.
class TimedTransport : public engine::AnalyticsTransport {
public:
    // times and failures belong to the caller and are held by reference, so they must outlive the
    // client that owns this transport; RunClient declares them before it.
    TimedTransport(std::unique_ptr<engine::AnalyticsTransport> inner, std::vector<double>& times, int& failures)
        : inner_(std::move(inner)), times_(times), failures_(failures) {}
    void Start(std::string body) override {
        // There is one start time, so the measurement holds for one batch in flight: a second
        // Start before the answer would overwrite it.
        started_ = Clock::now();
        inner_->Start(std::move(body));
    }
    std::optional<engine::AnalyticsResponse> Poll() override {
        auto answer = inner_->Poll();
        if (answer) {
            // A 2xx answer adds a time and any other counts as a failure, so the percentiles leave
            // refused batches out and times.size() is the number of accepted ones.
            if (answer->status >= 200 && answer->status < 300) times_.push_back(Millis(Clock::now() - started_));
            else ++failures_;
        }
        return answer;
    }

private:
    std::unique_ptr<engine::AnalyticsTransport> inner_;
    std::vector<double>& times_;
    int& failures_;
    Clock::time_point started_;
};

// The parameters the game sends with a level's events (game/levels/analytics).
engine::AnalyticsParameters LevelParameters(int number, int count, int loop) {
    engine::AnalyticsParameters p;
    // Names repeat after 32 levels while the number goes on: level 33 is called Level_1, since (33
    // - 1) % 32 + 1 = 1. RunClient divides by the same 32 to get the loop, so the two must change
    // together.
    int catalogue = 32;
    p.Add("level_number", number)
        .Add("level_name", std::string_view("Level_" + std::to_string((number - 1) % catalogue + 1)))
        .Add("level_count", count)
        .Add("level_diff", "default")
        .Add("level_loop", loop)
        .Add("level_random", loop > 1)
        .Add("level_type", "normal")
        .Add("game_mode", "classic");
    return p;
}

// Waits for both conditions, since a delivery can still be under way when the queue is looked at.
// Nothing else calls Update during the wait, so this loop has to keep the deliveries moving
// itself. False means that the limit passed with work left.
bool Drain(engine::AnalyticsClient& client, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    while (client.Queue().Count() > 0 || client.Delivering()) {
        if (Clock::now() > deadline) return false;
        client.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One simulated player: its own process, queue folder and install id.
int RunClient(const fs::path& folder, const std::string& url, const std::string& token, int plays, unsigned seed) {
    // This runs in a child forked by Run, which sees the return value as an exit code: 0 when
    // everything was delivered, 3 when events were left after 300 seconds.
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the store is its service
    fs::create_directories(folder);
    std::vector<double> times;
    int failures = 0;
    auto queue = engine::SqliteAnalyticsQueue::Open(folder);
    auto transport = std::make_unique<TimedTransport>(
        std::make_unique<engine::CurlAnalyticsTransport>(url, token, std::chrono::milliseconds(10000)), times, failures);
    engine::AnalyticsClient client(std::move(queue), std::move(transport));
    // Run reads ids.txt, times.txt and failures.txt back once this process has ended; apart from
    // the exit code they are the only results it gets.
    std::ofstream ids(folder / "ids.txt");
    std::mt19937 random(seed);
    int level = 1, count = 1;
    for (int play = 0; play < plays; ++play, ++count) {
        // Levels 1 to 32 are loop 1 and level 33 begins loop 2: (33 - 1) / 32 + 1 = 2. A loss
        // repeats the level, while count rises with every play.
        int loop = (level - 1) / 32 + 1;
        engine::AnalyticsParameters start = LevelParameters(level, count, loop);
        // An event that got no id writes an empty line, which Run still counts as logged, so it
        // shows up in the comparison instead of vanishing.
        ids << client.ReportEvent("level_start", start).value_or("") << '\n';
        client.SendEventsBuffer();
        bool win = random() % 100 < 70;
        engine::AnalyticsParameters finish = start;
        finish.Add("result", win ? "win" : "lose").Add("time", static_cast<int>(3 + random() % 20)).Add("progress", 100).Add("continue", 1);
        ids << client.ReportEvent("level_finish", finish).value_or("") << '\n';
        client.SendEventsBuffer();
        if (win) ++level;
    }
    // Flushed before the long wait, so that the ids are in the file even if the process dies while
    // draining.
    ids.flush();
    bool drained = Drain(client, std::chrono::seconds(300));
    std::ofstream out(folder / "times.txt");
    for (double t : times) out << t << '\n';
    std::ofstream(folder / "failures.txt") << failures << '\n';
    return drained ? 0 : 3;
}

// Owns one child process whose standard output goes to a file, which is how WaitForPort learns the
// port. The destructor sends SIGTERM and waits, so an exception in Run does not leave the
// collector running.
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& output) : output_(output) {
        // posix_spawn takes writable strings, so argv points into this copy, which has to live
        // until the call returns. The first argument is used as a path as it stands; PATH is not
        // searched.
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed spawn is not reported here: with pid_ at -1 Kill does nothing, and WaitForPort
        // finds no line, runs to its limit and returns 0, which Run turns into an error.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { Kill(SIGTERM); }
    int WaitForPort() {
        static const std::regex line("Collector listening on 127\\.0\\.0\\.1:([0-9]+)\n");
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            std::ifstream in(output_);
            std::stringstream text;
            text << in.rdbuf();
            std::smatch match;
            std::string s = text.str();
            if (std::regex_search(s, match, line)) return std::stoi(match[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    }
    // The peak resident memory so far, in MB.
    double PeakMegabytes() const {
        // VmHWM is Linux's high-water mark of resident memory in kB, so 51200 gives 50 MB. It has
        // to be read while the process exists: after Kill pid_ is -1, the file does not open and
        // the result is 0.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
        return 0;
    }
    // Returns only when the process has ended, however long that takes, so a successor never runs
    // beside it. Setting pid_ to -1 makes a second Kill, or the destructor after one, do nothing.
    void Kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    fs::path output_;
    pid_t pid_ = -1;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// An empty fallback means that the option is required, and leaving it out throws. Options that may
// be empty, such as --token, are therefore looked up with count and not through here.
std::string Arg(const std::map<std::string, std::string>& args, const std::string& name, const std::string& fallback = "") {
    auto found = args.find(name);
    if (found != args.end()) return found->second;
    if (fallback.empty()) throw engine::Error("collector_load needs " + name);
    return fallback;
}

int Flush(const std::map<std::string, std::string>& args) {
    // Set before anything opens the data folder, because neither OpenInDataFolder call below is
    // given a path.
    setenv("DEFLECT_DATA_DIR", Arg(args, "--data-dir").c_str(), 1);
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the store and the client are its services
    engine::StoredSettings::SetBackend(engine::SqliteSettingsBackend::OpenInDataFolder());
    engine::AnalyticsConfig config;
    config.collectorUrl = Arg(args, "--url");
    config.apiKey = args.count("--token") ? args.at("--token") : "";
    engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder(config));
    engine::AnalyticsClient::Current().SendEventsBuffer();
    bool drained = Drain(engine::AnalyticsClient::Current(), std::chrono::seconds(60));
    return drained ? 0 : 1;
}

// The order matters: the store is read only after every client has ended and the collector has
// stopped, so that the comparison sees a finished set of events. Returns 0 only when the counts
// are exact and no client failed.
int Run(const std::map<std::string, std::string>& args) {
    const std::string collectorExe = Arg(args, "--collector");
    const int clients = std::stoi(Arg(args, "--clients"));
    const int plays = std::stoi(Arg(args, "--plays"));
    // The default of -1 means no kill; 0 kills the collector as soon as the last client is forked.
    const int killAfterMs = std::stoi(Arg(args, "--kill-after-ms", "-1"));
    const std::string token = args.count("--token") ? args.at("--token") : "";
    fs::path work = Arg(args, "--work", (fs::temp_directory_path() / ("collector_load." + std::to_string(getpid()))).string());
    // A folder given with --work is wiped here, and again at the end unless --keep is given, so it
    // must hold nothing of value. The default store file lies inside it and goes too.
    fs::remove_all(work);
    fs::create_directories(work);
    StoreOptions store;
    std::vector<std::string> storeArgs;
    std::unique_ptr<collector_test::ClickHouseServer> clickhouse;
    if (args.count("--clickhouse")) {
        store.clickhouseUrl = args.at("--clickhouse");
        // "local" is a keyword and not an address: the new server's URL replaces it, so the
        // collector's arguments and the reader at the end name the same server.
        if (store.clickhouseUrl == "local") {
            clickhouse = std::make_unique<collector_test::ClickHouseServer>(work / "clickhouse",
                                                                            collector_test::ClickHouseServer::PickPorts());
            store.clickhouseUrl = clickhouse->Url("database=load");
        }
        storeArgs = {"--clickhouse", store.clickhouseUrl};
    } else {
        store.sqliteFile = args.count("--store") ? args.at("--store") : (work / "events.db").string();
        storeArgs = {"--store", store.sqliteFile};
    }
    // Both starts share these arguments except for the port. The first passes 0, so the system
    // picks a free one; the restart passes the port found then, because the clients' url is fixed
    // when they are forked.
    auto collectorArgs = [&](int port) {
        std::vector<std::string> a{collectorExe, "--port", std::to_string(port)};
        a.insert(a.end(), storeArgs.begin(), storeArgs.end());
        if (!token.empty()) a.insert(a.end(), {"--token", token});
        return a;
    };
    auto collector = std::make_unique<Process>(collectorArgs(0), work / "collector.1.out");
    int port = collector->WaitForPort();
    if (port == 0) throw engine::Error("the collector did not start");
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/events";

    // The clock starts once the collector is listening, so seconds leaves out its first start but
    // includes any kill and restart.
    auto started = Clock::now();
    std::vector<pid_t> children;
    for (int i = 0; i < clients; ++i) {
        pid_t pid = fork();
        // _exit ends the child on the spot. Unwinding out of Run there would destroy the child's
        // copy of collector, whose destructor would send SIGTERM to the process the parent still
        // uses.
        if (pid == 0) _exit(RunClient(work / ("client" + std::to_string(i)), url, token, plays, 1000u + i));
        children.push_back(pid);
    }
    double killedAt = -1, restartedAfter = -1, peakBeforeKill = 0;
    if (killAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        // Read before the kill, since the figure disappears with the process.
        peakBeforeKill = collector->PeakMegabytes();
        collector->Kill(SIGKILL);
        // Taken after Kill has waited for the end, so it comes out somewhat above --kill-after-ms,
        // by the time spent forking and ending the process.
        killedAt = Millis(Clock::now() - started);
        auto again = Clock::now();
        // The new Process is built before the old one is destroyed, which does no harm as the old
        // one's pid_ is already -1. Its own output file keeps the first collector's port line out
        // of what WaitForPort reads.
        collector = std::make_unique<Process>(collectorArgs(port), work / "collector.2.out");
        if (collector->WaitForPort() != port) throw engine::Error("the collector did not start again on its port");
        restartedAfter = Millis(Clock::now() - again);
    }
    int failedClients = 0;
    // Waiting in the order of forking costs nothing, as a client that ended earlier keeps its
    // status until its turn. Death by a signal counts as a failure just like a nonzero exit code.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedClients;
    }
    double seconds = Millis(Clock::now() - started) / 1000.0;
    // The larger of the two and not their sum, because the first collector was gone before the
    // second started.
    double peak = std::max(peakBeforeKill, collector->PeakMegabytes());
    collector->Kill(SIGTERM);

    std::vector<double> times;
    // A multiset, so that an id logged twice stays two entries and makes the size differ from that
    // of storedIds.
    std::multiset<std::string> logged;
    int refusals = 0;
    for (int i = 0; i < clients; ++i) {
        fs::path folder = work / ("client" + std::to_string(i));
        std::ifstream in(folder / "times.txt");
        for (double t; in >> t;) times.push_back(t);
        std::ifstream idFile(folder / "ids.txt");
        for (std::string id; std::getline(idFile, id);) logged.insert(id);
        // A client that died early may have left no files; then nothing is read and f stays 0, and
        // failed_clients is what tells of it.
        int f = 0;
        std::ifstream(folder / "failures.txt") >> f;
        refusals += f;
    }

    std::unique_ptr<EventStore> reader = OpenStore(store, StoreUse::Report);
    QueryResult stored = reader->Query("SELECT id, count(*) AS copies FROM events_unique GROUP BY id", {});
    // With a, b and c logged and a stored twice beside an unknown d, twice is 1 (a), extra is 1
    // (d) and missing is 2 (b and c). Counts arrive as text, hence the comparison with "1".
    std::size_t missing = 0, extra = 0, twice = 0;
    std::set<std::string> storedIds;
    for (const auto& row : stored.rows) {
        storedIds.insert(row[0]);
        if (row[1] != "1") ++twice;
        if (!logged.count(row[0])) ++extra;
    }
    for (const auto& id : logged) missing += storedIds.count(id) == 0;
    ReportData report = ReadReport(*reader, {});
    std::int64_t funnelEvents = 0;
    // Each play logs one start and one finish, so this sum should equal the number of logged
    // events: 10 clients with 50 plays each give 1000.
    for (const FunnelRow& row : report.levels) funnelEvents += row.starts + row.finishes;

    const std::size_t events = logged.size();
    std::printf("RESULT store=%s clients=%d plays=%d events=%zu seconds=%.2f events_per_s=%.0f answer_p50_ms=%.1f "
                "answer_p99_ms=%.1f batches=%zu retried=%d collector_peak_mb=%.1f failed_clients=%d\n",
                reader->Dialect(), clients, plays, events, seconds, static_cast<double>(events) / seconds,
                Percentile(times, 0.5), Percentile(times, 0.99), times.size(), refusals, peak, failedClients);
    if (clickhouse) std::printf("RESULT clickhouse_server_peak_mb=%.1f\n", clickhouse->PeakMegabytes());
    if (killedAt >= 0) std::printf("RESULT kill_at_ms=%.0f restart_ms=%.0f\n", killedAt, restartedAfter);
    // Matching ids are not enough: the sizes also rule out an id logged twice, and the last two
    // terms check that the report's own totals agree with what the clients logged.
    bool exact = missing == 0 && extra == 0 && twice == 0 && logged.size() == storedIds.size() &&
                 report.events == static_cast<std::int64_t>(events) && funnelEvents == static_cast<std::int64_t>(events);
    std::printf("RESULT logged=%zu distinct_logged=%zu stored=%zu missing=%zu unknown=%zu stored_twice=%zu "
                "report_events=%lld funnel_events=%lld exactly_once=%s\n",
                logged.size(), std::set<std::string>(logged.begin(), logged.end()).size(), storedIds.size(), missing,
                extra, twice, static_cast<long long>(report.events), static_cast<long long>(funnelEvents),
                exact ? "yes" : "NO");
    // The reader goes before the server it may be connected to, and both go before the folder that
    // holds their files is removed.
    reader.reset();
    clickhouse.reset();
    if (!args.count("--keep")) fs::remove_all(work);
    return exact && failedClients == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: collector_load run|flush --option value ... (see bench/collector_load.cpp)\n", stderr);
        return 2;
    }
    std::map<std::string, std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        // The one option without a value; the "1" is there only so that count finds the name. For
        // the others the next argument is taken as it is, and a repeated option keeps its last
        // value.
        if (name == "--keep") {
            args[name] = "1";
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "collector_load: %s needs a value\n", name.c_str());
            return 2;
        }
        args[name] = argv[++i];
    }
    // Writing to a connection whose collector was just killed would otherwise end a client by
    // SIGPIPE; ignored, the write fails with an error instead. The forked clients inherit this, so
    // it has to be set before Run.
    signal(SIGPIPE, SIG_IGN);
    try {
        std::string mode = argv[1];
        if (mode == "flush") return Flush(args);
        if (mode == "run") return Run(args);
        std::fprintf(stderr, "collector_load: unknown mode %s\n", mode.c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "collector_load: %s\n", error.what());
        return 1;
    }
}
