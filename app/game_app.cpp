#include "app/game_app.h"

#include <SDL.h>

#include "app/autoplayer.h"
#include "engine/analytics/analytics_client.h"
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
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/sqlite_settings_backend.h"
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
        platform = std::make_unique<engine::SdlPlatform>();
    }
    engine::EngineOptions engineOptions;
    if (options_.seed) {
        engineOptions.seedRandom = true;
        engineOptions.randomSeed = *options_.seed;
    }
    engine_ = std::make_unique<engine::Engine>(std::move(platform), engineOptions);
    engine::InstallDataLoading();
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::InstallPhysics();
    engine::StoredSettings::SetBackend(engine::SqliteSettingsBackend::OpenInDataFolder());
    engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
    engine::SceneManager::SetIsEditor(options_.dev);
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
        std::uint64_t now = SDL_GetTicks64();
        dt = lastTicks_ == 0 ? 1.0 / 60.0 : static_cast<double>(now - lastTicks_) / 1000.0;
        lastTicks_ = now;
    }
    engine_->Frame(dt);
    engine::AnalyticsClient::Current().Update();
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
