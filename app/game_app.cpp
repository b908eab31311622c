#include "app/game_app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/autoplayer.h"
#include "app/replay_player.h"
#include "engine/base/echoed_value.h"
#include "engine/analytics/analytics_client.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/content_check.h"
#include "engine/data/data_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/headless/headless_platform.h"
#ifdef __EMSCRIPTEN__
#include "engine/haptics/haptics.h"
#include "engine/haptics/vibration_haptic_backend.h"
#include "engine/platform/web/web_platform.h"
#include "engine/storage/browser_settings_backend.h"
#else
#include "engine/data/assets.h"
#include "engine/haptics/haptic_settings.h"
#include "engine/haptics/haptics.h"
#include "engine/platform/sdl/sdl_haptic_backend.h"
#include "engine/platform/sdl/sdl_platform.h"
#endif
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/png_file.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_folder.h"
#ifndef __EMSCRIPTEN__
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/sqlite_settings_backend.h"
#endif
#include "engine/storage/stored_settings.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/flow/replay_code.h"
#include "game/levels/game_settings.h"
#include "game/levels/player_data.h"
#include "game/levels/level_builder.h"

namespace {

constexpr double kFixedFrameTime = 1.0 / 60.0;
// Render stage order of the present decision: after the frame has ended (RenderSystem::kRenderEndFrame).
constexpr int kPresentDecisionOrder = 950;
#ifndef __EMSCRIPTEN__
// How long a resting loop sleeps before it looks at the quit conditions again.
constexpr int kRestWaitMs = 250;
#endif


// A replay runs on a store of its own, in memory, that starts at the code's
// level: the player's progress, board and analytics stay untouched.
void StartReplayStore(const std::string& text, const ReplayCode& code) {
    GameSettings* settings = GameSettings::Instance();
    const int levels = settings && settings->LevelsSettings ? settings->LevelsSettings->Count() : 0;
    if (code.levelIndex >= levels)
        throw engine::Error("The replay code '" + engine::Echoed(text) + "' is for level " + std::to_string(code.levelIndex + 1) +
                            ", which this game does not have (it has " + std::to_string(levels) + ").");
    engine::StoredSettings::SetBackend(nullptr);
    PlayerData::Instance().SetCurrentLevel(code.levelIndex + 1);
    engine::AnalyticsClient::Install(nullptr);
}

}  // namespace

namespace {

// Where the start-up check keeps its scenes' verdicts between runs: the data
// folder of a native build (a replay leaves the data folder alone).
std::filesystem::path KeptVerdictsFile(bool replay) {
#ifdef __EMSCRIPTEN__
    (void)replay;
    return {};
#else
    if (replay) return {};
    try {
        return engine::DataFolder::Path() / "content_verdicts.txt";
    } catch (const std::exception&) {
        return {};  // the check builds every scene
    }
#endif
}

#ifndef __EMSCRIPTEN__
// The pulses' strengths and lengths; the built-in ones when the file cannot be read.
engine::HapticPulses LoadHapticPulses() {
    try {
        return engine::Assets::Load<engine::HapticSettings>(engine::HapticSettings::kPath).pulses;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Haptic pulses use their built-in strengths: ") + e.what());
        return engine::HapticPulses{};
    }
}
#endif

}  // namespace

GameApp::GameApp(const AppOptions& options) : options_(options) {
    if (!options_.dataDir.empty()) engine::DataFolder::SetOverride(options_.dataDir);
    // A replay keeps everything in memory and leaves the data folder alone.
    if (options_.replay.empty()) LockDataFolder();
    std::unique_ptr<engine::Platform> platform;
    if (options_.headless) {
        engine::HeadlessOptions headlessOptions;
        if (options_.size.x > 0) headlessOptions.screenSize = options_.size;
        auto headless = std::make_unique<engine::HeadlessPlatform>(headlessOptions);
        headless_ = headless.get();
        platform = std::move(headless);
    } else {
#ifdef __EMSCRIPTEN__
        platform = std::make_unique<engine::WebPlatform>();
#else
        engine::SdlOptions sdlOptions;
        bool screenshot = !options_.screenshotFile.empty();
        if (screenshot) sdlOptions.width = 1080, sdlOptions.height = 1920;
        if (options_.size.x > 0) sdlOptions.width = options_.size.x, sdlOptions.height = options_.size.y;
        sdlOptions.hidden = screenshot;
        sdlOptions.vsync = !screenshot;
        sdlOptions.requireVisibleDisplay = !screenshot;
        auto window = std::make_unique<engine::SdlPlatform>(sdlOptions);
        window_ = window.get();
        platform = std::move(window);
#endif
    }
    engine::EngineOptions engineOptions;
    // Without --seed every run draws its own seed: a fixed one would make every
    // install shuffle the same level order.
    engineOptions.seedRandom = true;
    engineOptions.randomSeed = options_.seed ? *options_.seed : engine::Random::OsSeed();
    engine_ = std::make_unique<engine::Engine>(std::move(platform), engineOptions);
    if (engine_->GetPlatform().Renders()) {
        auto renderer = std::make_unique<engine::GlRenderBackend>();
        renderer_ = renderer.get();
        engine::RenderSystem::Current().SetBackend(std::move(renderer));
        if (window_)
            engine_->AddHook(engine::FrameHook::Render, kPresentDecisionOrder, "present decision", [this] { DecidePresent(); });
    }
    engine::InstallDataLoading();
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::InstallPhysics();
#ifdef __EMSCRIPTEN__
    if (!headless_) engine::Haptics::SetBackend(std::make_unique<engine::VibrationHapticBackend>());
#else
    if (window_) engine::Haptics::SetBackend(std::make_unique<engine::SdlHapticBackend>(LoadHapticPulses()));
#endif
    if (options_.replay.empty()) {
#ifdef __EMSCRIPTEN__
        engine::StoredSettings::SetBackend(engine::BrowserSettingsBackend::Open());
#else
        engine::StoredSettings::SetBackend(engine::SqliteSettingsBackend::OpenInDataFolder());
#endif
        engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
    } else {
        ReplayCode code = ReplayCode::Parse(options_.replay);
        StartReplayStore(options_.replay, code);
        replayer_ = std::make_unique<ReplayPlayer>(std::move(code), options_.replay);
    }
    engine::SceneManager::SetIsEditor(options_.dev);
    if (!headless_ || options_.sound) engine::InstallOpenAlAudio();
    // Every shipped file is read once now: a broken install shows before its first level.
    LevelBuilder::ClearChoice();
    const auto& faults = engine::ContentCheck::Run(KeptVerdictsFile(!options_.replay.empty()));
    for (const engine::ContentFault& fault : faults) engine::Log::Error(fault.message);
    contentBroken_ = !faults.empty();
    engine::ScriptedInput* input = headless_ ? &headless_->InputSource() : nullptr;
#ifndef __EMSCRIPTEN__
    if (window_) input = &window_->InputSource();
#endif
    if (input && !options_.scriptFile.empty()) input->Play(engine::InputScript::Load(options_.scriptFile));
    if (input && options_.autoplay) autoplayer_ = std::make_unique<Autoplayer>(
        *input, options_.autoplayMistakes, engineOptions.randomSeed);
    loadingScene_ = engine::SceneManager::LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
}

void GameApp::LockDataFolder() {
#ifndef __EMSCRIPTEN__
    std::filesystem::path folder;
    try {
        folder = engine::DataFolder::Path();
    } catch (const engine::Error&) {
        return;  // no folder, no files: the store says so when it opens
    }
    auto lock = std::make_unique<engine::DataFolderLock>(engine::DataFolderLock::Acquire(folder));
    switch (lock->GetStatus()) {
        case engine::DataFolderLock::Status::Held:
            folderLock_ = std::move(lock);
            return;
        case engine::DataFolderLock::Status::Busy:
            throw DataFolderBusyError(engine::DataFolderLock::kBusyMessage);
        case engine::DataFolderLock::Status::Unavailable:
            engine::Log::Warning("The data folder could not be locked (" + lock->Reason() +
                                 "); another copy of the game started on it could overwrite this one's progress.");
            return;
    }
#endif
}

GameApp::~GameApp() {
    engine_.reset();
    // A batch out at a clean exit: a moment for its answer, so that it is not sent again next run.
    engine::AnalyticsClient::Current().FinishDelivery(std::chrono::seconds(1));
    // The store outlives the engine so that components saving on teardown still reach it.
    engine::StoredSettings::SetBackend(nullptr);
    engine::AnalyticsClient::Install(nullptr);
}

void GameApp::Frame() {
    if (headless_ || !options_.screenshotFile.empty()) {
        RunEngineFrame(kFixedFrameTime);
        if (!options_.screenshotFile.empty() && engineFrames_ >= options_.frames) TakeScreenshot();
        if (!options_.screenshotFile.empty()) TakeFilmFrame();
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser calls Frame once per animation frame and pauses it while the
    // page is hidden; once the game has settled the page rests (no frame
    // callback) until input, a resize or the page being shown wakes it.
    auto* web = static_cast<engine::WebPlatform*>(&engine_->GetPlatform());
    if (web->TakeContextRestored()) {
        // Every GL resource of the lost context is made again by a new backend
        // (programs, framebuffers; meshes and textures as they are drawn), and
        // the render textures are drawn again (the build panel's previews).
        auto renderer = std::make_unique<engine::GlRenderBackend>();
        renderer_ = renderer.get();
        renderer_->SetSceneScale(sceneScale_.Step().scale, sceneScale_.Step().multisample);
        engine::RenderSystem::Current().SetBackend(std::move(renderer));
    }
    bool events = web->TakeEvents() || autoplayer_ || (replayer_ && !replayer_->Done());
    auto now = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    const double dt = lastCounter_ == 0 ? kFixedFrameTime : static_cast<double>(now - lastCounter_) / 1e6;
    // A slow phone draws the scene coarser (the interface stays sharp); a fast one finer again.
    if (lastCounter_ != 0 && sceneScale_.Note(dt))
        renderer_->SetSceneScale(sceneScale_.Step().scale, sceneScale_.Step().multisample);
    RunEngineFrame(dt);
    lastCounter_ = now;
    rest_.Note(engine::FrameActivity{engine::EngineHasWork(*engine_), events, renderer_->LastFrameChanged()});
    if (rest_.Resting()) {
        rest_.Wake();
        lastCounter_ = 0;
        web->Rest();
    }
#else
    window_->TakeEvents();
    if (window_->TakeRedrawRequest()) redrawRequested_ = true;
    // The autoplayer, a replay and a playing script act between frames, so they keep the loop awake.
    bool events = window_->HasPendingEvents() || autoplayer_ || (replayer_ && !replayer_->Done()) ||
                  window_->InputSource().IsPlaying();
    const bool paused = window_->Paused() && !window_->QuitRequested();
    if (paused != audioPaused_) {
        // The sound (the music above all) holds while the game does.
        audioPaused_ = paused;
        engine::AudioSystem::Current().Backend().SetPaused(paused);
    }
    if (paused) {
        // Nobody sees the game: no simulation and no frames until the window comes back.
        if (events) window_->PumpEvents();
        lastCounter_ = 0;
        rest_.Wake();
        return;
    }
    if (rest_.Resting() && !events && !redrawRequested_) {
        lastCounter_ = 0;
        return;
    }
    if (redrawRequested_) renderer_->Invalidate();
    redrawRequested_ = false;
    RunEngineFrame(WindowFrameTime());
    rest_.Note(engine::FrameActivity{engine::EngineHasWork(*engine_), events || window_->LastPumpedEvents() > 0,
                                     pictureChanged_});
#endif
}

#ifndef __EMSCRIPTEN__
double GameApp::WindowFrameTime() {
    std::uint64_t now = clock_ ? clock_() : SDL_GetPerformanceCounter();
    std::uint64_t frequency = clock_ ? kTestClockFrequency : SDL_GetPerformanceFrequency();
    double dt = lastCounter_ == 0 ? 1.0 / window_->RefreshRate()
                                  : static_cast<double>(now - lastCounter_) / static_cast<double>(frequency);
    lastCounter_ = now;
    // A long stall is clamped by the engine's fixed-step loop (its maximum delta time).
    return dt;
}
#endif

void GameApp::RunEngineFrame(double dt) {
    engine_->Frame(dt);
    ++engineFrames_;
    engine::AnalyticsClient::Current().Update();
    WatchFinish();
    if (autoplayer_) autoplayer_->Update();
    if (replayer_) replayer_->Update();
    if (afterFrame_) afterFrame_();
}

void GameApp::DecidePresent() {
#ifndef __EMSCRIPTEN__
    // The picture is swapped onto the window only when it differs from the one shown
    // (or the window lost it), so a settling frame costs no swap.
    pictureChanged_ = renderer_->LastFrameChanged();
    window_->SetPresentEnabled(pictureChanged_ || !options_.screenshotFile.empty());
#endif
}

void GameApp::TakeScreenshot() {
    if (screenshotTaken_) return;
    glm::ivec2 size;
    std::vector<std::uint8_t> pixels = renderer_->ReadFrame(size);
    engine::WritePng(options_.screenshotFile, size, pixels);
    screenshotTaken_ = true;
    engine::Log::Info("Screenshot of frame " + std::to_string(engineFrames_) + " (" + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + ") written to " + options_.screenshotFile);
}

void GameApp::TakeFilmFrame() {
#ifndef __EMSCRIPTEN__
    // DEFLECT_FILM_EVERY=N also writes every Nth frame beside the screenshot
    // (shot-0042.png), to look at motion frame by frame.
    static const int every = [] {
        const char* text = std::getenv("DEFLECT_FILM_EVERY");
        return text ? std::max(0, std::atoi(text)) : 0;
    }();
    if (every <= 0 || engineFrames_ % every != 0 || screenshotTaken_) return;
    glm::ivec2 size;
    std::vector<std::uint8_t> pixels = renderer_->ReadFrame(size);
    std::string path = options_.screenshotFile;
    const std::size_t dot = path.rfind('.');
    char frame[16];
    std::snprintf(frame, sizeof frame, "-%04lld", static_cast<long long>(engineFrames_));
    path.insert(dot == std::string::npos ? path.size() : dot, frame);
    engine::WritePng(path, size, pixels);
#endif
}

void GameApp::WatchFinish() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (root != watchedRoot_.Get()) {
        watchedRoot_ = root;
        watchedFinished_ = false;
    }
    if (root && !watchedFinished_ && root->CurrentState() == GameStates::Finish) {
        watchedFinished_ = true;
        ++finishedLevels_;
    }
}

bool GameApp::Broken() const {
    // Without the loading scene nothing can be shown; headless, nobody is there to read a screen.
    if (loadingScene_ && !loadingScene_->ErrorMessage().empty()) return true;
    return headless_ && (contentBroken_ || !LevelBuilder::LoadError().empty());
}

bool GameApp::Idle() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return window_ && options_.screenshotFile.empty() && (window_->Paused() || rest_.Resting());
#endif
}

bool GameApp::Done() const {
    if (Broken()) return true;
    if (engine_->GetPlatform().QuitRequested()) return true;
    if (screenshotTaken_) return true;
    if (options_.levels > 0 && finishedLevels_ >= options_.levels) return true;
    // A headless replay ends with its play; in a window the result stays up.
    if (replayer_ && replayer_->Done() && (headless_ || replayer_->Refused())) return true;
    if (headless_ && engine::Time::UnscaledTime() >= options_.maxSeconds) return true;
    return false;
}

int GameApp::Run() {
#ifdef __EMSCRIPTEN__
    while (!Done()) Frame();
#else
    double interval = window_ ? 1.0 / window_->RefreshRate() : 0.0;
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t lastFrame = 0;
    while (!Done()) {
        if (Idle()) window_->WaitForEvents(kRestWaitMs);
        std::int64_t frames = engineFrames_;
        Frame();
        if (!window_ || !options_.screenshotFile.empty() || engineFrames_ == frames) continue;
        // Never more frames than the display shows: where the swap does not wait for
        // the display (a frame that presents nothing, some drivers, offscreen), wait
        // out the refresh interval here.
        std::uint64_t now = SDL_GetPerformanceCounter();
        double since = lastFrame == 0 ? interval : static_cast<double>(now - lastFrame) / frequency;
        if (since < interval) SDL_Delay(static_cast<Uint32>((interval - since) * 1000.0));
        lastFrame = SDL_GetPerformanceCounter();
    }
#endif
    if (Broken()) return 4;
    if (replayer_) {
        if (replayer_->Refused()) return 1;
        if (replayer_->Done()) return replayer_->Won() ? 0 : 5;
        if (headless_) {
            engine::Log::Error("Stopped after " + std::to_string(options_.maxSeconds) +
                               " s of game time before the replay finished.");
            return 3;
        }
        return 0;
    }
    // Headless, nothing but --autoplay, --script or --replay plays: without them the
    // game waits at its build panel until the game time runs out.
    const bool nobodyPlayed = headless_ && !autoplayer_ && options_.scriptFile.empty();
    if (nobodyPlayed && engine::Time::UnscaledTime() >= options_.maxSeconds)
        engine::Log::Warning(
            "Stopped after " + std::to_string(static_cast<long long>(options_.maxSeconds)) +
            " s of game time: a headless game has no player, so it waited for one. Add --autoplay to let it play "
            "itself (./dev run -- --headless --autoplay --levels 5), or --script FILE to play a recorded input "
            "script; leave out --headless to play in a window.");
    if (headless_ && options_.levels > 0 && finishedLevels_ < options_.levels) {
        engine::Log::Error("Stopped after " + std::to_string(options_.maxSeconds) + " s of game time with " +
                           std::to_string(finishedLevels_) + " of " + std::to_string(options_.levels) +
                           " levels finished.");
        return 3;
    }
    return 0;
}
