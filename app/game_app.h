#pragma once
// GameApp: the whole game in one object — engine, platform, stored settings,
// types, physics layers — started at the scene "Loading". The executable runs
// it; whole-game tests drive it frame by frame.
//
// Frame() is the unit of the game loop (the browser calls it once per
// animation frame; natively Run() loops around it). In a window it runs an
// engine frame only when one is due: while the window is minimised or hidden
// the game is paused, and once nothing moves and the picture has settled it
// rests — no simulation, no drawing, no buffer swaps — until the next input
// or window event. Frame time comes from the high-resolution counter; the
// first frame after a pause or a rest counts as one display refresh, so the
// game resumes where it was.
//
// With --screenshot, frames run at the fixed headless frame time (so the
// picture does not depend on the machine's speed) and draw every time.

#include <functional>
#include <memory>

#include "app/app_options.h"
#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {
class GlRenderBackend;
class HeadlessPlatform;
class SdlPlatform;
}  // namespace engine
class GameRoot;
class Autoplayer;
class PlatformSetup;
class ReplayPlayer;

// Another instance of the game holds the data folder; what() is the
// message for the player. Nothing of the folder was opened or changed.
class DataFolderBusyError : public engine::Error {
public:
    using engine::Error::Error;
};

class GameApp {
public:
    // The exit code of a game that did not start because another instance
    // holds its data folder.
    static constexpr int kExitDataFolderBusy = 6;

    // Throws engine::Error when the game cannot start (no window, a bad script
    // file), DataFolderBusyError when another instance plays on the same data
    // folder: the folder is locked before anything in it is opened.
    explicit GameApp(const AppOptions& options);
    ~GameApp();

    engine::Engine& GetEngine() noexcept { return *engine_; }
    // The headless platform, or nullptr for a window.
    engine::HeadlessPlatform* Headless() noexcept { return headless_; }
    // The desktop window's platform, or nullptr (headless, or in the browser).
    engine::SdlPlatform* Window() noexcept;
    // The GL renderer, or nullptr headless.
    engine::GlRenderBackend* Renderer() noexcept { return renderer_; }

    // One turn of the game loop (see above).
    void Frame();
    // Engine frames run so far.
    std::int64_t EngineFrames() const noexcept { return engineFrames_; }
    // True while a window rests or is paused (the next Frame() runs nothing unless an event came).
    bool Idle() const;
    // Levels that reached their result screen since start.
    int FinishedLevels() const noexcept { return finishedLevels_; }
    // True once the level limit, the time limit, the screenshot or a quit request is reached;
    // at once when the game cannot go on (the loading scene failed, or, headless,
    // the content check found a broken file or a level could not be opened).
    bool Done() const;
    // Frames until Done(); returns the process exit code (0 when all went well;
    // 3 at the time limit; 4 when the game could not go on).
    int Run();
    // True when the game cannot go on (see Done()).
    bool Broken() const;

    // Replaces the window's high-resolution counter (tests drive the loop with a
    // clock of their own, in ticks of kTestClockFrequency per second).
    static constexpr std::uint64_t kTestClockFrequency = 1000000;
    void SetClock(std::function<std::uint64_t()> ticks);

    // Called after every engine frame (tests and the autoplayer watch the game through it).
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

private:
    // The platform's half of the loop (the window's frames, the page's) lives there.
    friend class PlatformSetup;

    void RunEngineFrame(double dt);
    void TakeScreenshot();
    // With the start-up trace on: marks the first frames and the first one showing Building
    // (called after every frame until that one).
    void TraceFrame();
    void WatchFinish();

    // First, so that it is dropped last: its data-folder lock is released
    // after the store and the queue are closed.
    std::unique_ptr<PlatformSetup> setup_;
    AppOptions options_;
    engine::HeadlessPlatform* headless_ = nullptr;
    engine::GlRenderBackend* renderer_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<GameRoot> watchedRoot_;
    bool watchedFinished_ = false;
    int finishedLevels_ = 0;
    std::function<void()> afterFrame_;
    std::unique_ptr<Autoplayer> autoplayer_;
    std::unique_ptr<ReplayPlayer> replayer_;
    std::shared_ptr<engine::AsyncOperation> loadingScene_;
    bool contentBroken_ = false;
    std::int64_t engineFrames_ = 0;
    bool screenshotTaken_ = false;
    bool tracedBuilding_ = false;
};
