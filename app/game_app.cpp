#include "app/game_app.h"

#include <filesystem>

#include "app/autoplayer.h"
#include "app/platform_setup.h"
#include "app/replay_player.h"
#include "app/start_trace.h"
#include "engine/analytics/analytics_client.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/base/echoed_value.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/content_check.h"
#include "engine/data/data_module.h"
#include "engine/haptics/haptic_backend.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/png_file.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/flow/replay_code.h"
#include "game/levels/game_settings.h"
#include "game/levels/player_data.h"
#include "game/levels/level_builder.h"

namespace {

constexpr double kFixedFrameTime = 1.0 / 60.0;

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

GameApp::GameApp(const AppOptions& options) : setup_(std::make_unique<PlatformSetup>(*this)), options_(options) {
    // A replay keeps everything in memory and leaves the data folder alone.
    if (options_.replay.empty()) setup_->LockDataFolder();
    std::unique_ptr<engine::Platform> platform;
    if (options_.headless) {
        engine::HeadlessOptions headlessOptions;
        if (options_.size.x > 0) headlessOptions.screenSize = options_.size;
        auto headless = std::make_unique<engine::HeadlessPlatform>(headlessOptions);
        headless_ = headless.get();
        platform = std::move(headless);
    } else {
        platform = setup_->MakeWindowPlatform();
        StartTrace::Mark("window");
        // The splash first: everything below (stores, sound, the content check, the
        // first scenes) is loaded while the player already sees the game.
        setup_->ShowSplash();
        StartTrace::Mark("splash");
    }
    engine::EngineOptions engineOptions;
    // Without --seed every run draws its own seed: a fixed one would make every
    // install shuffle the same level order.
    engineOptions.seedRandom = true;
    engineOptions.randomSeed = options_.seed ? *options_.seed : engine::Random::OsSeed();
    engine_ = std::make_unique<engine::Engine>(std::move(platform), engineOptions);
    StartTrace::Mark("engine");
    // The store, the analytics client and the data folder are the engine's services from here on.
    engine::DataFolder::SetOverride(options_.dataDir);
    if (engine_->GetPlatform().Renders()) {
        auto renderer = std::make_unique<engine::GlRenderBackend>();
        renderer_ = renderer.get();
        engine::RenderSystem::Current().SetBackend(std::move(renderer));
    }
    StartTrace::Mark("renderer");
    setup_->EngineStarted();
    engine::InstallDataLoading();
    // The verdicts shipped with the game vouch for files from the first load on.
    const std::filesystem::path packagedVerdicts =
        options_.packagedVerdicts.empty() ? setup_->PackagedVerdictsFile() : std::filesystem::path(options_.packagedVerdicts);
    engine::ContentCheck::UsePackaged(packagedVerdicts);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::InstallPhysics();
    StartTrace::Mark("types");
    if (auto haptics = setup_->MakeHapticBackend()) engine::Haptics::SetBackend(std::move(haptics));
    if (options_.replay.empty()) {
        engine::StoredSettings::SetBackend(setup_->OpenSettingsStore());
        engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
    } else {
        ReplayCode code = ReplayCode::Parse(options_.replay);
        StartReplayStore(options_.replay, code);
        replayer_ = std::make_unique<ReplayPlayer>(std::move(code), options_.replay);
    }
    StartTrace::Mark("stores");
    engine::SceneManager::SetIsEditor(options_.dev);
    if (!headless_ || options_.sound) engine::InstallOpenAlAudio();
    StartTrace::Mark("audio");
    // Every shipped file is read once now: a broken install shows before its first level.
    // A replay leaves the data folder alone, the verdicts kept there too.
    LevelBuilder::ClearChoice();
    const auto& faults = engine::ContentCheck::Run(
        options_.replay.empty() ? setup_->KeptVerdictsFile() : std::filesystem::path(),
        packagedVerdicts);
    for (const engine::ContentFault& fault : faults) engine::Log::Error(fault.message);
    contentBroken_ = !faults.empty();
    StartTrace::Mark("content-check");
    engine::ScriptedInput* input = headless_ ? &headless_->InputSource() : setup_->WindowInput();
    if (input && !options_.scriptFile.empty()) input->Play(engine::InputScript::Load(options_.scriptFile));
    if (input && options_.autoplay) autoplayer_ = std::make_unique<Autoplayer>(
        *input, options_.autoplayMistakes, engineOptions.randomSeed);
    loadingScene_ = engine::SceneManager::LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
    StartTrace::Mark("constructed");
}

GameApp::~GameApp() {
    // The scenes go first: components saving as they are destroyed still reach the store.
    engine_->DestroyAllObjects();
    // A batch out at a clean exit: a moment for its answer, so that it is not sent again next run.
    engine::AnalyticsClient::Current().FinishDelivery(std::chrono::seconds(1));
    // Closes the analytics queue, then the store (services of the engine).
    engine_.reset();
}

engine::SdlPlatform* GameApp::Window() noexcept { return setup_->Window(); }

void GameApp::SetClock(std::function<std::uint64_t()> ticks) { setup_->SetClock(std::move(ticks)); }

void GameApp::Frame() {
    if (headless_ || !options_.screenshotFile.empty()) {
        RunEngineFrame(kFixedFrameTime);
        if (!options_.screenshotFile.empty() && engineFrames_ >= options_.frames) TakeScreenshot();
        if (!options_.screenshotFile.empty()) setup_->FilmFrame();
        return;
    }
    setup_->WindowFrame();
}

void GameApp::RunEngineFrame(double dt) {
    engine_->Frame(dt);
    ++engineFrames_;
    if (StartTrace::Enabled() && !tracedBuilding_) TraceFrame();
    engine::AnalyticsClient::Current().Update();
    WatchFinish();
    if (autoplayer_) autoplayer_->Update();
    if (replayer_) replayer_->Update();
    if (afterFrame_) afterFrame_();
}

void GameApp::TraceFrame() {
    if (engineFrames_ <= 8) {
        const std::string frame = "frame-" + std::to_string(engineFrames_);
        StartTrace::Mark(frame.c_str());
    }
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (root && root->CurrentState() == GameStates::Building && !tracedBuilding_) {
        tracedBuilding_ = true;
        StartTrace::Mark("building-drawn");
    }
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

bool GameApp::Idle() const { return setup_->Idle(); }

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
    setup_->Loop();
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
