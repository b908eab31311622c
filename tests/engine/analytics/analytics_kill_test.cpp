// The whole game against a collector that fails in every way it can, with
// both killed (SIGKILL) along the way: every event the game logged arrives,
// and no two different events share an id.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/uuid.h"
#include "tests/engine/storage/storage_fixtures.h"

extern char** environ;

namespace {

using storage_test::ReadFile;
using storage_test::TempFolder;

// A child process with its stdout in a file; killed (SIGKILL) when dropped.
class Child {
public:
    Child(std::vector<std::string> args, const std::filesystem::path& output, std::vector<std::string> environment) {
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = std::move(environment);
        for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits (at most `seconds`) for `condition`, looking every few milliseconds.
bool WaitFor(const std::function<bool()>& condition, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(file));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The game's log lines of its events, complete ones only.
std::vector<std::string> LoggedEvents(const std::vector<std::filesystem::path>& logs) {
    std::vector<std::string> events;
    for (const auto& log : logs) {
        std::string text = ReadFile(log);
        std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("SendEvent: ", 0) == 0) events.push_back(line);
        }
    }
    return events;
}

// An arrived event written as the game logs it.
std::string AsLogLine(const nlohmann::json& event) {
    std::string line = "SendEvent: " + event["name"].get<std::string>() + " ";
    for (const auto& param : event["params"]) {
        line += param["key"].get<std::string>() + ": ";
        const auto& value = param["value"];
        if (value.is_boolean()) line += value.get<bool>() ? "True" : "False";
        else if (value.is_number_integer()) line += std::to_string(value.get<std::int64_t>());
        else line += value.get<std::string>();
        line += ";";
    }
    return line;
}

// Every event the collector received in its requests from `first` on, by id (each id once).
std::map<std::string, nlohmann::json> Arrived(const std::filesystem::path& received, bool& sameIdSameEvent,
                                              std::size_t first = 0) {
    std::map<std::string, nlohmann::json> byId;
    sameIdSameEvent = true;
    std::vector<std::string> lines = Lines(received);
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        nlohmann::json batch = nlohmann::json::parse(line, nullptr, false);
        if (batch.is_discarded()) continue;  // the line being written
        for (const auto& event : batch["events"]) {
            std::string id = event["id"];
            auto [at, added] = byId.emplace(id, event);
            if (!added && at->second != event) sameIdSameEvent = false;
        }
    }
    return byId;
}

// True when every logged line is matched by an arrived event of its own.
bool AllArrived(const std::vector<std::string>& logged, const std::map<std::string, nlohmann::json>& arrived) {
    std::multiset<std::string> available;
    for (const auto& [id, event] : arrived) available.insert(AsLogLine(event));
    for (const auto& line : logged) {
        auto found = available.find(line);
        if (found == available.end()) return false;
        available.erase(found);
    }
    return true;
}

TEST(AnalyticsKill, EveryLoggedEventArrivesThroughOutagesErrorsAndKills) {
    // The request the collector of step 2 never answers.
    constexpr std::size_t kHeld = 5;
    TempFolder folder;
    std::filesystem::create_directories(folder / "data");
    const int port = FreePort();
    const std::filesystem::path received = folder / "received.jsonl";
    const std::vector<std::string> environment = {
        "DEFLECT_ANALYTICS_URL=http://127.0.0.1:" + std::to_string(port) + "/events", "no_proxy=127.0.0.1",
        "NO_PROXY=127.0.0.1"};
    auto game = [&](const std::filesystem::path& log) {
        // It plays until it is killed: its caps on levels and game time lie far beyond the test (a fast
        // build reaches the default cap of game time within seconds).
        return std::make_unique<Child>(std::vector<std::string>{DEFLECT_GAME_EXE, "--headless", "--autoplay",
                                                                "--levels", "100000", "--max-seconds", "1000000000",
                                                                "--data-dir", (folder / "data").string()},
                                       log, environment);
    };
    auto collector = [&](const std::string& plan, const std::filesystem::path& log) {
        auto child = std::make_unique<Child>(
            std::vector<std::string>{DEFLECT_COLLECTOR_EXE, std::to_string(port), received.string(), plan}, log,
            std::vector<std::string>{});
        bool ready = WaitFor([&] { return ReadFile(log).find("ready") != std::string::npos; });
        return ready ? std::move(child) : nullptr;
    };
    auto receivedRequests = [&] { return Lines(received).size(); };
    const std::vector<std::filesystem::path> logs = {folder / "game1.log", folder / "game2.log", folder / "game3.log"};

    // 1. The collector is down: the game plays, queues, and is killed.
    {
        auto first = game(logs[0]);
        ASSERT_TRUE(first->Started());
        ASSERT_TRUE(WaitFor([&] { return LoggedEvents({logs[0]}).size() >= 4; }));
    }
    // 2. The collector finds the backlog too large twice (413), rejects one
    //    event (422), answers 500, then 429 with Retry-After, then takes a
    //    batch and never answers: it is killed holding it, and so is the game.
    {
        auto failing = collector("413,413,422,500,429:1,hang", folder / "collector1.log");
        ASSERT_TRUE(failing);
        auto second = game(logs[1]);
        ASSERT_TRUE(WaitFor([&] { return receivedRequests() >= kHeld + 1; }));
        failing->Kill();
        std::size_t logged = LoggedEvents({logs[1]}).size();
        ASSERT_TRUE(WaitFor([&] { return LoggedEvents({logs[1]}).size() >= logged + 2; }));
    }
    // 3. The collector is back: everything logged so far arrives.
    auto accepting = collector("", folder / "collector2.log");
    ASSERT_TRUE(accepting);
    auto third = game(logs[2]);
    ASSERT_TRUE(WaitFor([&] { return LoggedEvents({logs[2]}).size() >= 2; }));
    // Every logged event is delivered (answered 200: the requests after the held one), but for
    // the one the 422 refused if it came alone (a batch of more is split instead).
    std::vector<std::string> logged = LoggedEvents(logs);
    ASSERT_GT(Lines(received).size(), kHeld);
    nlohmann::json rejected = nlohmann::json::parse(Lines(received)[2])["events"];
    if (rejected.size() == 1) logged.erase(std::find(logged.begin(), logged.end(), AsLogLine(rejected[0])));
    bool sameIdSameEvent = true;
    ASSERT_TRUE(WaitFor([&] { return AllArrived(logged, Arrived(received, sameIdSameEvent, kHeld + 1)); }))
        << logged.size() << " events logged, " << Arrived(received, sameIdSameEvent, kHeld + 1).size()
        << " delivered";
    third->Kill();
    accepting->Kill();

    auto arrived = Arrived(received, sameIdSameEvent);
    EXPECT_TRUE(sameIdSameEvent) << "two different events share an id";
    std::set<std::uint64_t> sequences;
    std::set<std::string> installs, sessions;
    for (const auto& [id, event] : arrived) {
        EXPECT_TRUE(engine::IsUuidV4(id)) << id;
        sequences.insert(event["seq"].get<std::uint64_t>());
        installs.insert(event["install"].get<std::string>());
        sessions.insert(event["session"].get<std::string>());
    }
    EXPECT_EQ(sequences.size(), arrived.size()) << "a sequence number was used twice";
    EXPECT_EQ(installs.size(), 1u);
    EXPECT_EQ(sessions.size(), 3u);
    // The batch the killed collector held came again, and was taken once by id.
    const std::vector<std::string> requests = Lines(received);
    std::set<std::string> later;
    for (std::size_t i = kHeld + 1; i < requests.size(); ++i) {
        nlohmann::json batch = nlohmann::json::parse(requests[i]);
        for (const auto& event : batch["events"]) later.insert(event["id"].get<std::string>());
    }
    nlohmann::json held = nlohmann::json::parse(requests[kHeld]);
    for (const auto& event : held["events"]) EXPECT_EQ(later.count(event["id"].get<std::string>()), 1u) << event["id"];
}

}  // namespace
