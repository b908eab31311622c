// What one frame costs: the empty engine frame, the game's idle Building
// frame, and how many allocations a frame makes once a level runs.
//
// Usage: frame_bench MODE [frames]
//   empty      a headless engine with one empty scene
//   building   the whole game (real assets, headless) waiting in the Building
//              phase of the first level for the player to act
//   allocs     allocations per frame: in that idle Building frame, and in the
//              Game phase while the ball rolls (the autoplayer plays up to it)
// Prints one RESULT line per measurement.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_world.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"

// ------------------------------------------------------------ allocation count

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A headless game with its stored data in a fresh folder.
struct Game {
    std::filesystem::path data;
    std::unique_ptr<GameApp> app;

    explicit Game(bool autoplay) {
        data = std::filesystem::temp_directory_path() /
               ("deflect_frame_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(data);
        AppOptions options;
        options.headless = true;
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

void Allocations(int frames) {
    {
        Game game(false);
        if (!game.RunUntil(GameStates::Building)) std::exit(1);
        for (int i = 0; i < 120; ++i) game.app->Frame();
        const long before = gAllocations.load();
        for (int i = 0; i < frames; ++i) game.app->Frame();
        std::printf("RESULT bench=allocs case=idle_building frames=%d allocs_per_frame=%.4f\n", frames,
                    double(gAllocations.load() - before) / frames);
    }
    {
        Game game(true);
        if (!game.RunUntil(GameStates::Game)) std::exit(1);
        for (int i = 0; i < 5; ++i) game.app->Frame();  // the launch settles
        // Frames that begin and end with the ball rolling (the one that ends the level is not counted).
        // Frames in which a block starts a tween for the ball allocate for it; the others must not.
        int counted = 0, allocating = 0;
        long allocations = 0;
        while (counted < frames && game.State() == GameStates::Game) {
            const long before = gAllocations.load();
            game.app->Frame();
            if (game.State() != GameStates::Game) break;
            const long made = gAllocations.load() - before;
            allocations += made;
            allocating += made > 0 ? 1 : 0;
            ++counted;
        }
        std::printf("RESULT bench=allocs case=level_running frames=%d allocs_per_frame=%.4f frames_allocating=%d\n",
                    counted, counted ? double(allocations) / counted : 0.0, allocating);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "empty";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 20000;
    if (mode == "empty") {
        Empty(frames);
    } else if (mode == "building") {
        Building(frames);
    } else if (mode == "allocs") {
        Allocations(frames);
    } else {
        std::fprintf(stderr, "usage: frame_bench empty|building|allocs [frames]\n");
        return 2;
    }
    return 0;
}
