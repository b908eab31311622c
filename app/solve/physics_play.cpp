#include "app/solve/physics_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/analytics/analytics_client.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/data_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/storage/memory_settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/ball/ball.h"
#include "game/ball/block.h"
#include "game/ball/power_slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_data.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"

namespace solve {

const char* ToText(PhysicsEnd end) {
    switch (end) {
        case PhysicsEnd::Won: return "won";
        case PhysicsEnd::LostInHole: return "lost in a hole";
        case PhysicsEnd::LostAtLimit: return "lost at the exit limit";
        case PhysicsEnd::LostOffBoard: return "lost off the board";
        case PhysicsEnd::NeverEnded: return "never ended";
        case PhysicsEnd::Failed: return "failed";
    }
    return "?";
}

namespace {

constexpr int kSetUpFrames = 600;

class Play {
public:
    explicit Play(const PhysicsPlaySetup& setup) : setup_(setup) {
        auto platform = std::make_unique<engine::HeadlessPlatform>();
        screen_ = platform.get();
        engine::EngineOptions options;
        options.seedRandom = true;
        options.randomSeed = 1;
        engine_ = std::make_unique<engine::Engine>(std::move(platform), options);
        engine::InstallDataLoading();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::InstallPhysics();
        engine::StoredSettings::SetBackend(std::make_unique<engine::MemorySettingsBackend>());
        engine::AnalyticsClient::Install(nullptr);
        engine::SceneManager::SetIsEditor(false);
        PlayerData::Instance().SetCurrentLevel(setup.levelNumber);
    }

    ~Play() {
        engine_.reset();  // its store and analytics client with it
        LevelBuilder::ClearChoice();
    }

    PhysicsResult Run() {
        PhysicsResult result;
        try {
            Load();
            Build();
            Launch();
            Watch(result);
        } catch (const std::exception& e) {
            result.end = PhysicsEnd::Failed;
            result.error = e.what();
        }
        for (const std::string& line : log_->Lines(engine::LogLevel::Error)) {
            if (!result.error.empty()) result.error += "; ";
            result.error += line;
        }
        return result;
    }

private:
    void Frame() { engine_->Frame(1.0 / 60.0); }

    GameRoot* Root() const { return engine::FindObjectOfType<GameRoot>(); }

    bool WaitFor(GameStates state, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (GameRoot* root = Root(); root && root->CurrentState() == state) return true;
            Frame();
        }
        return false;
    }

    // The scenes a start-up loads, with the choice a start-up publishes.
    void Load() {
        LevelData data;
        data.Scene.path = setup_.levelScene;
        data.Location.path = setup_.locationScene;
        data.Height = setup_.exitLimit;
        LevelBuilder::Publish(setup_.levelNumber, data, 1, false);
        auto main = engine::SceneManager::LoadSceneAsync("Main", engine::LoadSceneMode::Additive);
        auto location = engine::SceneManager::LoadSceneAsync(setup_.locationScene, engine::LoadSceneMode::Additive);
        auto level = engine::SceneManager::LoadSceneAsync(setup_.levelScene, engine::LoadSceneMode::Additive);
        for (int i = 0; i < kSetUpFrames && !(main->IsDone() && location->IsDone() && level->IsDone()); ++i) Frame();
        if (!(main->IsDone() && location->IsDone() && level->IsDone()))
            throw engine::Error("the level's scenes did not load");
        engine::Scene* scene = engine::SceneManager::GetSceneByName(LevelBuilder::GetLevelName(setup_.locationScene));
        if (!scene) throw engine::Error("the location scene is not loaded");
        engine::SceneManager::SetActiveScene(scene);
        // A level with nothing to place passes through Building at once.
        if (!WaitFor(GameStates::Building, kSetUpFrames) && !WaitFor(GameStates::PowerSelect, 1))
            throw engine::Error("the level never reached Building");
        // The panel lays its entries out in the frames after Init.
        for (int i = 0; i < kSetUpFrames && !PanelLaidOut(); ++i) Frame();
        if (UIRoot::Instance().BuildPanel()->Items().empty()) return;
        if (!PanelLaidOut()) throw engine::Error("the build panel never laid out its entries");
    }

    static glm::vec2 OnScreen(const engine::Transform& transform) {
        if (auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) return rect->ScreenRect().Center();
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(transform.Position());
        return {p.x, p.y};
    }

    static bool PanelLaidOut() {
        const auto& entries = UIRoot::Instance().BuildPanel()->Items();
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (std::size_t j = i + 1; j < entries.size(); ++j)
                if (OnScreen(entries[i]->GetTransform()) == OnScreen(entries[j]->GetTransform())) return false;
        return true;
    }

    void Drag(glm::vec2 from, glm::vec2 to) {
        screen_->PointerDown(from);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            screen_->PointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            Frame();
        }
        screen_->PointerUp(to);
        for (int i = 0; i < 6; ++i) Frame();
    }

    void Build() {
        const auto entries = UIRoot::Instance().BuildPanel()->Items();
        const auto points = GameRoot::Instance().SnapPoints();
        if (setup_.assignment.size() != points.size())
            throw engine::Error("the assignment names " + std::to_string(setup_.assignment.size()) +
                                " blocks for " + std::to_string(points.size()) + " snap points");
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int entry = setup_.assignment[i];
            if (entry < 0 || static_cast<std::size_t>(entry) >= entries.size())
                throw engine::Error("the assignment names panel entry " + std::to_string(entry) + ", which does not exist");
            Drag(OnScreen(entries[static_cast<std::size_t>(entry)]->GetTransform()), OnScreen(points[i]->GetTransform()));
            if (points[i]->IsFree()) throw engine::Error("snap point " + std::to_string(i) + " was not built on");
        }
        if (!WaitFor(GameStates::PowerSelect, 60)) throw engine::Error("the full board did not lead to the power phase");
    }

    void Launch() {
        auto* slider = engine::FindObjectOfType<engine::Slider>();
        auto* power = engine::FindObjectOfType<PowerSlider>();
        if (!slider || !power) throw engine::Error("no power slider is shown");
        slider->SetValue(setup_.power);
        power->OnPointerUp();
        if (!WaitFor(GameStates::Game, 10)) throw engine::Error("letting go of the slider did not launch the ball");
    }

    void Watch(PhysicsResult& result) {
        const int frames = static_cast<int>(setup_.maxSeconds * 60.0);
        ::Ball& ball = *GameRoot::Instance().Ball();
        int seen = 0;
        for (int i = 0; i < frames; ++i) {
            if (GameRoot* root = Root(); root && root->CurrentState() == GameStates::Finish) break;
            Frame();
            result.seconds += 1.0 / 60.0;
            if (ball.BlocksLeft() != seen) {
                seen = ball.BlocksLeft();
                const glm::vec3 p = ball.Position();
                const glm::vec3 f = ball.GetTransform().Forward();
                char step[96];
                std::snprintf(step, sizeof step, "%s%.1f,%.1f>%.0f,%.0f", result.path.empty() ? "" : " ", p.x, p.z, f.x, f.z);
                result.path += step;
            }
        }
        if (!WaitFor(GameStates::Finish, 1)) {
            result.end = PhysicsEnd::NeverEnded;
            result.blocksLeft = ball.BlocksLeft();
            return;
        }
        result.blocksLeft = ball.BlocksLeft();
        const bool won = UIRoot::Instance().ResultScreen()->CurrentData()->IsWin;
        const UI::LoseReason reason = GameRoot::Instance().LastLoseReason();
        if (won) result.replayCode = GameRoot::Instance().ReplayCode();
        result.end = won                                    ? PhysicsEnd::Won
                     : ball.ForcedSpeed()                   ? PhysicsEnd::LostAtLimit
                     : reason == UI::LoseReason::LeftBoard ||
                               reason == UI::LoseReason::Stalled ? PhysicsEnd::LostOffBoard
                                                                  : PhysicsEnd::LostInHole;
        if (ball.IsInBlock() && ball.TargetBlock()) {
            const glm::vec3 p = ball.TargetBlock()->GetTransform().Position();
            result.hasEndCell = true;
            result.endCellX = static_cast<int>(std::lround(p.x / 5.0f));
            result.endCellZ = static_cast<int>(std::lround(p.z / 5.0f));
        }
    }

    PhysicsPlaySetup setup_;
    engine::ScopedLogCapture log_;
    engine::HeadlessPlatform* screen_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

PhysicsResult PlayInPhysics(const PhysicsPlaySetup& setup) {
    try {
        Play play(setup);
        return play.Run();
    } catch (const std::exception& e) {
        PhysicsResult result;
        result.error = e.what();
        return result;
    }
}

}  // namespace solve
