#include "app/game_app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include "app/autoplayer.h"
#include "engine/analytics/analytics_client.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/data_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/storage/data_folder.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_platform.h"
#include "engine/storage/browser_settings_backend.h"
#else
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/storage/sqlite_settings_backend.h"
#endif
#include "engine/storage/stored_settings.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"

GameApp::GameApp(const AppOptions& options) : options_(options) {
    if (!options_.dataDir.empty()) engine::DataFolder::SetOverride(options_.dataDir);
    std::unique_ptr<engine::Platform> platform;
    if (options_.headless) {
        auto headless = std::make_unique<engine::HeadlessPlatform>();
        headless_ = headless.get();
        platform = std::move(headless);
    } else {
#ifdef __EMSCRIPTEN__
        platform = std::make_unique<engine::WebPlatform>();
#else
        platform = std::make_unique<engine::SdlPlatform>();
#endif
    }
    engine::EngineOptions engineOptions;
    // Without --seed every run draws its own seed: a fixed one would make every
    // install shuffle the same level order.
    engineOptions.seedRandom = true;
    engineOptions.randomSeed = options_.seed ? *options_.seed : engine::Random::OsSeed();
    engine_ = std::make_unique<engine::Engine>(std::move(platform), engineOptions);
    engine::InstallDataLoading();
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::InstallPhysics();
#ifdef __EMSCRIPTEN__
    engine::StoredSettings::SetBackend(engine::BrowserSettingsBackend::Open());
#else
    engine::StoredSettings::SetBackend(engine::SqliteSettingsBackend::OpenInDataFolder());
#endif
    engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
    engine::SceneManager::SetIsEditor(options_.dev);
    if (!headless_ || options_.sound) engine::InstallOpenAlAudio();
    if (headless_ && !options_.scriptFile.empty()) headless_->PlayInputScriptFile(options_.scriptFile);
    if (headless_ && options_.autoplay) autoplayer_ = std::make_unique<Autoplayer>(*headless_);
    engine::SceneManager::LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
}

GameApp::~GameApp() {
    engine_.reset();
    // The store outlives the engine so that components saving on teardown still reach it.
    engine::StoredSettings::SetBackend(nullptr);
    engine::AnalyticsClient::Install(nullptr);
}

void GameApp::Frame() {
    double dt = 1.0 / 60.0;
    if (!headless_) {
#ifdef __EMSCRIPTEN__
        auto now = static_cast<std::uint64_t>(emscripten_get_now());
#else
        std::uint64_t now = SDL_GetTicks64();
#endif
        dt = lastTicks_ == 0 ? 1.0 / 60.0 : static_cast<double>(now - lastTicks_) / 1000.0;
        lastTicks_ = now;
    }
    engine_->Frame(dt);
    WatchFinish();
    if (autoplayer_) autoplayer_->Update();
    if (afterFrame_) afterFrame_();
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

bool GameApp::Done() const {
    if (engine_->GetPlatform().QuitRequested()) return true;
    if (options_.levels > 0 && finishedLevels_ >= options_.levels) return true;
    if (headless_ && engine::Time::UnscaledTime() >= options_.maxSeconds) return true;
    return false;
}

int GameApp::Run() {
    while (!Done()) Frame();
    if (headless_ && options_.levels > 0 && finishedLevels_ < options_.levels) {
        engine::Log::Error("Stopped after " + std::to_string(options_.maxSeconds) + " s of game time with " +
                           std::to_string(finishedLevels_) + " of " + std::to_string(options_.levels) +
                           " levels finished.");
        return 3;
    }
    return 0;
}
