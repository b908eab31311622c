#pragma once
// GameApp: the whole game in one object — engine, platform, stored settings,
// types, physics layers — started at the scene "Loading". The executable runs
// it; whole-game tests drive it frame by frame.

#include <functional>
#include <memory>

#include "app/app_options.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {
class HeadlessPlatform;
}
class GameRoot;
class Autoplayer;
class ReplayPlayer;

class GameApp {
public:
    // Throws engine::Error when the game cannot start (no window, a bad script file).
    explicit GameApp(const AppOptions& options);
    ~GameApp();

    engine::Engine& GetEngine() noexcept { return *engine_; }
    // The headless platform, or nullptr for a window.
    engine::HeadlessPlatform* Headless() noexcept { return headless_; }

    // One frame: the fixed frame time headless, the real time in a window.
    void Frame();
    // Levels that reached their result screen since start.
    int FinishedLevels() const noexcept { return finishedLevels_; }
    // True once the level limit, the time limit or a quit request is reached.
    bool Done() const;
    // Frames until Done(); returns the process exit code.
    int Run();

    // Called after every frame (tests and the autoplayer watch the game through it).
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

private:
    void WatchFinish();

    AppOptions options_;
    engine::HeadlessPlatform* headless_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<GameRoot> watchedRoot_;
    bool watchedFinished_ = false;
    int finishedLevels_ = 0;
    std::uint64_t lastTicks_ = 0;
    std::function<void()> afterFrame_;
    std::unique_ptr<Autoplayer> autoplayer_;
    std::unique_ptr<ReplayPlayer> replayer_;
};
