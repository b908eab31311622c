// Cost of one scheduler tick with many tasks waiting: what the update stage
// pays per frame for the sequences in flight.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/base/cancellation.h"
#include "engine/tasks/tasks.h"

namespace {

using engine::Task;

struct Frames {
    engine::TaskScheduler scheduler;
    engine::TaskClock clock;
    void Tick() {
        ++clock.frame;
        clock.time = clock.unscaledTime = static_cast<double>(clock.frame) / 60.0;
        scheduler.Tick(clock);
    }
};

// Some 23 days of game time: it does not end while the benchmark runs.
Task WaitLong(engine::CancellationToken token) { co_await engine::Delay(2'000'000'000, token); }

Task WaitForFlag(const bool& flag, engine::CancellationToken token) {
    co_await engine::WaitUntil([&flag] { return flag; }, token);
}

Task EveryFrame() {
    for (;;) co_await engine::NextFrame();
}

// Tasks that wait and do not end: the price of checking them.
void TickWithWaitingDelays(benchmark::State& state) {
    Frames frames;
    engine::CancellationTokenSource source;
    for (int i = 0; i < state.range(0); ++i) WaitLong(source.Token());
    for (auto _ : state) frames.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickWithWaitingDelays)->Arg(1000);

void TickWithWaitingConditions(benchmark::State& state) {
    Frames frames;
    engine::CancellationTokenSource source;
    bool flag = false;
    for (int i = 0; i < state.range(0); ++i) WaitForFlag(flag, source.Token());
    for (auto _ : state) frames.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickWithWaitingConditions)->Arg(1000);

void TickWithHalfDelaysHalfConditions(benchmark::State& state) {
    Frames frames;
    engine::CancellationTokenSource source;
    bool flag = false;
    for (int i = 0; i < state.range(0); i += 2) {
        WaitLong(source.Token());
        WaitForFlag(flag, source.Token());
    }
    for (auto _ : state) frames.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickWithHalfDelaysHalfConditions)->Arg(1000);

// Waiting tasks with an owner: every tick asks each owner whether it lives.
void TickWithOwnedWaitingDelays(benchmark::State& state) {
    Frames frames;
    engine::CancellationTokenSource source;
    bool alive = true;
    for (int i = 0; i < state.range(0); ++i)
        engine::StartTask("owned", [&alive] { return alive; }, [token = source.Token()] { return WaitLong(token); });
    for (auto _ : state) frames.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickWithOwnedWaitingDelays)->Arg(1000);

// Every task resumes and waits again at every tick.
void TickResumingEveryTask(benchmark::State& state) {
    Frames frames;
    for (int i = 0; i < state.range(0); ++i) EveryFrame();
    for (auto _ : state) frames.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickResumingEveryTask)->Arg(1000);

}  // namespace
