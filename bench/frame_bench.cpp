// What one frame costs: the empty engine frame, the game's idle Building
// frame, and how many allocations a frame makes once a level runs.
//
// Usage: frame_bench MODE [frames] [levels]
//   empty      a headless engine with one empty scene
//   building   the whole game (real assets, headless) waiting in the Building
//              phase of the first level for the player to act
//   allocs     heap allocations per frame: in that idle Building frame, and
//              in the Game phase while the ball rolls, over the first levels
//              the autoplayer plays (up to [levels], 10 unless given)
//   finish     the wall time of the frame that ends a level (the change to the
//              result screen: progress saved, the last good copy asked for,
//              the finish event queued), over [levels] autoplayed levels
//              (10 unless given), with the stored data in a folder on disk
//   allocs-gl  the same rolling frames with the GL renderer in a window
//              (SDL_VIDEODRIVER=offscreen for none on screen); the GL
//              driver's own allocations count too (a software driver's
//              shader compiles, for one)
// Prints one RESULT line per measurement.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <execinfo.h>
#include <unistd.h>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_world.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"

// ------------------------------------------------------------ allocation count
//
// Every heap allocation of the process is counted, from any thread and any
// library (operator new, the physics library, SQLite...): malloc and its kin
// are replaced here and go on to the C library's own (the C library's calls
// to its own malloc from inside are not seen). With
// DEFLECT_ALLOC_TRACE set, each allocation inside a counted frame prints a
// backtrace to stderr (link with -rdynamic for function names, or feed the
// addresses to addr2line). Under AddressSanitizer, which owns the allocator,
// nothing is counted and the allocs mode says so.

#if defined(__SANITIZE_ADDRESS__)
#define DEFLECT_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEFLECT_BENCH_SANITIZED 1
#endif
#endif

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gTrace{false};
thread_local bool gInTrace = false;

[[maybe_unused]] void Counted() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTrace.load(std::memory_order_relaxed) || gInTrace) return;
    gInTrace = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    static const char kMark[] = "--- allocation in a counted frame\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    backtrace_symbols_fd(frames, n, 2);
    gInTrace = false;
}
}  // namespace

#ifndef DEFLECT_BENCH_SANITIZED
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Counted();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A headless game with its stored data in a fresh folder.
struct Game {
    std::filesystem::path data;
    std::unique_ptr<GameApp> app;

    // `window`: the GL renderer in an SDL window (the driver SDL_VIDEODRIVER names), else headless.
    explicit Game(bool autoplay, bool window = false) {
        data = std::filesystem::temp_directory_path() /
               ("deflect_frame_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(data);
        AppOptions options;
        options.headless = !window;
        if (window) options.size = {540, 960};
        options.autoplay = autoplay;
        options.dataDir = data.string();
        options.seed = 1;
        app = std::make_unique<GameApp>(options);
    }
    ~Game() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    GameStates State() {
        GameRoot* root = engine::FindObjectOfType<GameRoot>();
        return root ? root->CurrentState() : GameStates::AnyState;
    }
    // Frames until the game is in `state`; false when it never gets there.
    bool RunUntil(GameStates state, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (State() == state) return true;
            app->Frame();
        }
        return State() == state;
    }
};

void Empty(int frames) {
    engine::HeadlessWorld world;
    world.CreateScene("Empty");
    world.Step(60);
    const auto t0 = Clock::now();
    world.Step(frames);
    const double s = Seconds(t0);
    std::printf("RESULT bench=frame case=empty_engine frames=%d us_per_frame=%.4f\n", frames, s * 1e6 / frames);
}

void Building(int frames) {
    Game game(false);
    if (!game.RunUntil(GameStates::Building)) {
        std::fprintf(stderr, "the game never reached the Building phase\n");
        std::exit(1);
    }
    for (int i = 0; i < 120; ++i) game.app->Frame();  // past the entry animations
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) game.app->Frame();
    const double s = Seconds(t0);
    std::printf("RESULT bench=frame case=idle_building frames=%d us_per_frame=%.4f\n", frames, s * 1e6 / frames);
}

void Allocations(int frames, int levels, bool window) {
#ifdef DEFLECT_BENCH_SANITIZED
    (void)frames;
    (void)levels;
    std::fprintf(stderr, "allocations are not counted in a sanitizer build; use the release build\n");
    return;
#endif
    if (!window) {
        Game game(false);
        if (!game.RunUntil(GameStates::Building)) std::exit(1);
        for (int i = 0; i < 120; ++i) game.app->Frame();
        const long before = gAllocations.load();
        for (int i = 0; i < frames; ++i) game.app->Frame();
        std::printf("RESULT bench=allocs case=idle_building frames=%d allocs_per_frame=%.4f\n", frames,
                    double(gAllocations.load() - before) / frames);
    }
    {
        // Frames that begin and end with the ball rolling, from the sixth of
        // each level on (the launch settles); the frame that ends a level is
        // not counted.
        Game game(true, window);
        void* warm[1];
        backtrace(warm, 1);  // loads what backtrace needs before anything is counted
        const bool trace = std::getenv("DEFLECT_ALLOC_TRACE") != nullptr;
        int counted = 0, allocating = 0, played = 0;
        long allocations = 0;
        while (counted < frames && played < levels && game.RunUntil(GameStates::Game)) {
            for (int i = 0; i < 5; ++i) game.app->Frame();
            while (counted < frames && game.State() == GameStates::Game) {
                const long before = gAllocations.load();
                gTrace = trace;
                game.app->Frame();
                gTrace = false;
                if (trace) {
                    std::fprintf(stderr, "--- frame %d of level %d %s\n", counted, played + 1,
                                 game.State() == GameStates::Game ? "counted" : "ends the level, not counted");
                }
                if (game.State() != GameStates::Game) break;
                const long made = gAllocations.load() - before;
                allocations += made;
                allocating += made > 0 ? 1 : 0;
                ++counted;
            }
            ++played;
            // Past the end of the level: the next RunUntil waits for the next one's roll.
            while (game.State() == GameStates::Game) game.app->Frame();
        }
        std::printf(
            "RESULT bench=allocs case=%s levels=%d frames=%d allocs_per_frame=%.4f frames_allocating=%d\n",
            window ? "level_running_gl" : "level_running", played, counted, counted ? double(allocations) / counted : 0.0, allocating);
    }
    if (!window) {
        // The autoplayer's Building and PowerSelect phases of each level: its
        // drags and the power slider, and the drops that make blocks and
        // store the unfinished board (those are the frames that may allocate).
        Game game(true);
        const bool trace = std::getenv("DEFLECT_ALLOC_TRACE") != nullptr;
        int counted = 0, allocating = 0, played = 0;
        long allocations = 0;
        auto building = [&game] {
            return game.State() == GameStates::Building || game.State() == GameStates::PowerSelect;
        };
        while (played < levels && game.RunUntil(GameStates::Building)) {
            while (building()) {
                const long before = gAllocations.load();
                gTrace = trace;
                game.app->Frame();
                gTrace = false;
                if (trace) std::fprintf(stderr, "--- building frame %d of level %d\n", counted, played + 1);
                if (!building()) break;
                const long made = gAllocations.load() - before;
                allocations += made;
                allocating += made > 0 ? 1 : 0;
                ++counted;
            }
            ++played;
        }
        std::printf(
            "RESULT bench=allocs case=building_play levels=%d frames=%d allocs_per_frame=%.4f frames_allocating=%d\n",
            played, counted, counted ? double(allocations) / counted : 0.0, allocating);
    }
}

void Finish(int levels) {
    Game game(true);
    std::vector<double> ms;
    while (static_cast<int>(ms.size()) < levels && game.RunUntil(GameStates::Game)) {
        while (game.State() == GameStates::Game) {
            const auto t0 = Clock::now();
            game.app->Frame();
            if (game.State() == GameStates::Finish) ms.push_back(Seconds(t0) * 1e3);
        }
    }
    if (ms.empty()) {
        std::fprintf(stderr, "no level finished\n");
        std::exit(1);
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("RESULT bench=frame case=finish levels=%zu median_ms=%.3f mean_ms=%.3f max_ms=%.3f\n", ms.size(),
                sorted[sorted.size() / 2], sum / static_cast<double>(ms.size()), sorted.back());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "empty";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int levels = argc > 3 ? std::atoi(argv[3]) : 10;
    if (mode == "empty") {
        Empty(frames);
    } else if (mode == "building") {
        Building(frames);
    } else if (mode == "finish") {
        Finish(argc > 2 ? std::atoi(argv[2]) : 10);
    } else if (mode == "allocs" || mode == "allocs-gl") {
        Allocations(frames, levels, mode == "allocs-gl");
    } else {
        std::fprintf(stderr, "usage: frame_bench empty|building|allocs|allocs-gl [frames] [levels] | finish [levels]\n");
        return 2;
    }
    return 0;
}
