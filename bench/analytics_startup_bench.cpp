// Start-up of the game's analytics client (opening its queue in the data
// folder) beside the files an older version may have left:
//   Normal                a queue of 100 events, nothing else;
//   FirstRun              an empty data folder (the queue file is made);
//   OldBacklog200MB       also a 200 MB old JSON-lines queue of good events;
//   DamagedOldQueue200MB  also a 200 MB old queue of damaged lines;
//   DamagedQueue200MB     the queue file itself 200 MB of garbage (moved aside).
// Then the carrying over of each old file, done a piece per frame after
// start-up: its whole time, its frames, its longest frame, its warnings.
//
//   ./build/release/bench/analytics_startup_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void WriteBig(const fs::path& file, bool good) {
    if (fs::exists(file) && fs::file_size(file) >= kBigFile) return;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::mt19937 random(7);
    std::string chunk;
    std::uint64_t sequence = 0;
    std::size_t written = 0;
    while (written < kBigFile) {
        chunk.clear();
        while (chunk.size() < (1 << 20)) {
            if (good) {
                chunk += GoodLine(++sequence);
            } else {
                std::string line(60 + random() % 80, ' ');
                for (char& c : line) c = static_cast<char>(33 + random() % 90);
                line[0] = '{';
                chunk += line + "\n";
            }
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
        auto queue = SqliteAnalyticsQueue::Open(folder, "51c0d7aa-0e11-4c3f-9a2b-7f6e5d4c3b2a");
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

void OldBacklog200MB(benchmark::State& state) {
    fs::path folder = Folder("backlog");
    WriteBig(folder / SqliteAnalyticsQueue::kLegacyEventsFileName, true);
    StartUp(state, folder);
}
BENCHMARK(OldBacklog200MB)->Unit(benchmark::kMicrosecond);

void DamagedOldQueue200MB(benchmark::State& state) {
    fs::path folder = Folder("damaged-old");
    WriteBig(folder / SqliteAnalyticsQueue::kLegacyEventsFileName, false);
    StartUp(state, folder);
}
BENCHMARK(DamagedOldQueue200MB)->Unit(benchmark::kMicrosecond);

void DamagedQueue200MB(benchmark::State& state) {
    fs::path folder = Root() / "damaged-db";
    fs::create_directories(folder);
    fs::path garbage = Root() / "garbage.bin";
    WriteBig(garbage, false);
    StartUp(state, folder, [&] {
        // The garbage in the queue's place again (a hard link: no copying).
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_hard_link(garbage, folder / SqliteAnalyticsQueue::kFileName);
    });
}
BENCHMARK(DamagedQueue200MB)->Unit(benchmark::kMicrosecond);

// The whole carrying over of a 200 MB old file, a piece per frame.
void CarryOver(benchmark::State& state, bool good) {
    fs::path source = Root() / (good ? "backlog" : "damaged-old") / SqliteAnalyticsQueue::kLegacyEventsFileName;
    WriteBig(source, good);
    fs::path folder = Root() / (good ? "carry-good" : "carry-damaged");
    double longest = 0, frames = 0, warnings = 0, carried = 0, dropped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_hard_link(source, folder / SqliteAnalyticsQueue::kLegacyEventsFileName);
        engine::ScopedLogCapture log;
        state.ResumeTiming();
        auto queue = SqliteAnalyticsQueue::Open(folder, "51c0d7aa-0e11-4c3f-9a2b-7f6e5d4c3b2a");
        frames = 0;
        longest = 0;
        for (bool more = true; more;) {
            auto start = std::chrono::steady_clock::now();
            more = queue->Step();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, ms);
            ++frames;
        }
        state.PauseTiming();
        warnings = static_cast<double>(log->Lines(engine::LogLevel::Warning).size());
        carried = static_cast<double>(queue->Count());
        dropped = static_cast<double>(queue->Dropped());
        queue.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["warnings"] = warnings;
    state.counters["queued"] = carried;
    state.counters["dropped"] = dropped;
}

void CarryOverOldBacklog200MB(benchmark::State& state) { CarryOver(state, true); }
BENCHMARK(CarryOverOldBacklog200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void CarryOverDamagedOldQueue200MB(benchmark::State& state) { CarryOver(state, false); }
BENCHMARK(CarryOverDamagedOldQueue200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
    }
} cleanup;

}  // namespace
