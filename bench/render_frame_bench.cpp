// The cost of a frame of a level in play: the first level played by the
// autoplayer, frames counted while the ball rolls (the Game phase). With the
// GL renderer (SDL window, the driver SDL_VIDEODRIVER names; offscreen Mesa
// here) and, for comparison, headless with the recording backend.
//
//   render_frame_bench [gl|null] [WxH=1080x1920] [DATA_FOLDER]
//
// DATA_FOLDER: a data folder to play on (a copy is used; e.g. one left by
// `deflect --headless --autoplay --levels 29`, to measure level 30); without
// it, a new folder (level 1).
//
// Prints one RESULT line: frames measured, main-thread CPU per frame (the
// engine, the game and the render submission), process CPU per frame (with a
// software GL driver this includes its rasterising threads), wall time per
// frame, and the renderer's draw calls and triangles per frame.

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/render/gl/gl_render_backend.h"
#include "game/flow/game_root.h"

namespace {

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "gl";
    std::string size = argc > 2 ? argv[2] : "1080x1920";
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    engine::ScopedLogCapture quiet;

    char folder[] = "/tmp/deflect-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    if (argc > 3) {
        std::string copy = std::string("cp -r '") + argv[3] + "'/. " + folder;
        if (std::system(copy.c_str()) != 0) return 1;
    }
    AppOptions options = ParseAppOptions({"--size", size});
    options.headless = mode == "null";
    options.autoplay = true;
    options.dataDir = folder;
    options.seed = 1;
    GameApp app(options);
    std::uint64_t ticks = 1;
    app.SetClock([&] { return ticks; });

    int frames = 0;
    double thread = 0, process = 0, wall = 0;
    long long draws = 0, sceneDraws = 0, instances = 0, triangles = 0;
    for (int turn = 0; turn < 5000 && frames < 400; ++turn) {
        ticks += GameApp::kTestClockFrequency / 60;
        GameRoot* root = engine::FindObjectOfType<GameRoot>();
        bool playing = root && root->CurrentState() == GameStates::Game;
        double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID), p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        std::int64_t before = app.EngineFrames();
        app.Frame();
        if (!playing || app.EngineFrames() == before) continue;
        thread += Seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
        process += Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0;
        wall += Seconds(CLOCK_MONOTONIC) - w0;
        if (auto* gl = app.Renderer()) {
            draws += gl->LastFrameStats().drawCalls;
            sceneDraws += gl->LastFrameStats().sceneDrawCalls;
            instances += gl->LastFrameStats().instances;
            triangles += gl->LastFrameStats().triangles;
        }
        ++frames;
    }
    if (frames == 0) {
        std::fprintf(stderr, "the ball never rolled\n");
        return 1;
    }
    std::printf("RESULT bench=render_frame backend=%s size=%s frames=%d main_cpu_us_per_frame=%.1f "
                "process_cpu_us_per_frame=%.1f wall_us_per_frame=%.1f draw_calls_per_frame=%.1f "
                "scene_draw_calls_per_frame=%.1f instances_per_frame=%.1f triangles_per_frame=%.0f\n",
                mode.c_str(), size.c_str(), frames, thread / frames * 1e6, process / frames * 1e6, wall / frames * 1e6,
                static_cast<double>(draws) / frames, static_cast<double>(sceneDraws) / frames,
                static_cast<double>(instances) / frames, static_cast<double>(triangles) / frames);
    std::string cleanup = std::string("rm -rf ") + folder;
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
