// Five autoplayed levels of the whole game (headless, fixed frame time), as
// fast as the machine plays them: with no collector set, with a collector
// that accepts connections and never answers, and with one that answers at
// once. Delivery runs off the frame, so all three should take about as long.
//
//   ./build/release/bench/analytics_play_bench

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "engine/base/log.h"

namespace {

// Accepts every connection on 127.0.0.1 and never reads or answers.
class SilentCollector {
public:
    SilentCollector() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 64);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                held_.push_back(client);
            }
        });
    }
    ~SilentCollector() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (int client : held_) ::close(client);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> held_;
    std::thread thread_;
};

class AnsweringCollector {
public:
    AnsweringCollector() {
        server_.Post("/events", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~AnsweringCollector() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

void PlayFiveLevels(benchmark::State& state, const std::string& url) {
    engine::Log::SetConsoleEnabled(false);
    if (url.empty()) unsetenv("DEFLECT_ANALYTICS_URL");
    else setenv("DEFLECT_ANALYTICS_URL", url.c_str(), 1);
    setenv("no_proxy", "127.0.0.1", 1);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("deflect-play-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 5;
        options.dataDir = folder.string();
        state.ResumeTiming();
        {
            GameApp app(options);
            if (app.Run() != 0) state.SkipWithError("the five levels were not finished");
        }  // shutting down is part of the price
    }
    std::filesystem::remove_all(folder);
    unsetenv("DEFLECT_ANALYTICS_URL");
}

void NoCollector(benchmark::State& state) { PlayFiveLevels(state, ""); }
BENCHMARK(NoCollector)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CollectorThatNeverAnswers(benchmark::State& state) {
    SilentCollector collector;
    PlayFiveLevels(state, collector.Url());
}
BENCHMARK(CollectorThatNeverAnswers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CollectorThatAnswers(benchmark::State& state) {
    AnsweringCollector collector;
    PlayFiveLevels(state, collector.Url());
}
BENCHMARK(CollectorThatAnswers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
