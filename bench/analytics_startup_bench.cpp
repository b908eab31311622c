// Start-up of the game's analytics client (opening its queue in the data
// folder):
//   Normal                a queue of 100 events, nothing else;
//   FirstRun              an empty data folder (the queue file is made);
//   DamagedQueue200MB     the queue file 200 MB of garbage (moved aside).
//
//   ./build/release/bench/analytics_startup_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/sqlite_analytics_queue.h"
#include "engine/base/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/stored_settings.h"

namespace {

namespace fs = std::filesystem;
using engine::AnalyticsClient;
using engine::SqliteAnalyticsQueue;

constexpr std::size_t kBigFile = 200u * 1024 * 1024;

fs::path Root() {
    static fs::path root = fs::temp_directory_path() / ("deflect-startup-bench-" + std::to_string(getpid()));
    return root;
}

std::string GoodLine(std::uint64_t sequence) {
    return R"({"seq":)" + std::to_string(sequence) +
           R"(,"time":"2024-05-01T09:30:00.250Z","name":"level_finish","params":[{"key":"level_number","kind":"int","value":3},{"key":"level_name","kind":"text","value":"Level_3"},{"key":"result","kind":"text","value":"win"}]})"
           "\n";
}

// kBigFile bytes of lines of printable garbage.
void WriteGarbage(const fs::path& file) {
    if (fs::exists(file) && fs::file_size(file) >= kBigFile) return;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::mt19937 random(7);
    std::string chunk;
    std::size_t written = 0;
    while (written < kBigFile) {
        chunk.clear();
        while (chunk.size() < (1 << 20)) {
            std::string line(60 + random() % 80, ' ');
            for (char& c : line) c = static_cast<char>(33 + random() % 90);
            line[0] = '{';
            chunk += line + "\n";
        }
        out << chunk;
        written += chunk.size();
    }
}

// A data folder holding a queue of 100 events and, when given, one more file.
fs::path Folder(const std::string& name) {
    fs::path folder = Root() / name;
    fs::create_directories(folder);
    if (!fs::exists(folder / SqliteAnalyticsQueue::kFileName)) {
        auto queue = SqliteAnalyticsQueue::Open(folder);
        for (int i = 1; i <= 100; ++i) queue->Append(i, GoodLine(i));
    }
    return folder;
}

struct Quiet {
    Quiet() { engine::Log::SetConsoleEnabled(false); }
} quiet;

void StartUp(benchmark::State& state, const fs::path& folder, const std::function<void()>& prepare = {}) {
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the data folder and the store are its services
    engine::DataFolder::SetOverride(folder);
    engine::AnalyticsConfig config;  // no collector: start-up alone
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        auto client = AnalyticsClient::OpenInDataFolder(config);
        benchmark::DoNotOptimize(client.get());
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}

void Normal(benchmark::State& state) { StartUp(state, Folder("normal")); }
BENCHMARK(Normal)->Unit(benchmark::kMicrosecond);

// The very first start: the queue file is made.
void FirstRun(benchmark::State& state) {
    fs::path folder = Root() / "first";
    StartUp(state, folder, [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
    });
}
BENCHMARK(FirstRun)->Unit(benchmark::kMicrosecond);

void DamagedQueue200MB(benchmark::State& state) {
    fs::path folder = Root() / "damaged-db";
    fs::create_directories(folder);
    fs::path garbage = Root() / "garbage.bin";
    WriteGarbage(garbage);
    StartUp(state, folder, [&] {
        // The garbage in the queue's place again (a hard link: no copying).
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_hard_link(garbage, folder / SqliteAnalyticsQueue::kFileName);
    });
}
BENCHMARK(DamagedQueue200MB)->Unit(benchmark::kMicrosecond);

struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
    }
} cleanup;

}  // namespace
