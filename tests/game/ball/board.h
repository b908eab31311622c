#pragma once
// A headless board for the ball's tests: the real physics layers, block and
// ball prefabs, the test ball settings (speeds 3 to 15, block layer "Block")
// and, when asked, a game root walked to the Game phase. Cells are 5 units
// wide; block roots and the ball's centre stand at y = 0.5 (any common height
// does: the board has no ground).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/project.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptic_backend.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "game/ball/ball.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/levels/game_settings.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/ui_root.h"

namespace ball_test {

// The test settings' speeds.
inline constexpr float kMinSpeed = 3.0f;
inline constexpr float kMaxSpeed = 15.0f;
// The height of the ball's centre and of block roots.
inline constexpr float kBallY = 0.5f;

class Board : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        RegisterGameTypes();
    }

    void SetUp() override {
        engine::InstallPhysics();
        GameSettings::SetInstance(&engine::Assets::Load<GameSettings>("tests/game/ball/ball_settings.asset"));
        engine::StoredSettings::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);
        engine::Haptics::SetActive(true);
        PublishLevel(100);
    }

    void TearDown() override {
        GameSettings::SetInstance(nullptr);
        engine::PhysicsSettings::Reset();
        engine::Layers::ResetToDefaults();
    }

    // A block prefab ("turn" for assets/prefabs/blocks/turn.prefab) on the
    // cell at (x, z), turned `yaw` degrees about y.
    static engine::GameObject& PlaceBlock(const std::string& kind, float x, float z, float yaw = 0.0f) {
        const engine::GameObject& prefab = engine::Assets::LoadPrefab("assets/prefabs/blocks/" + kind + ".prefab");
        return engine::Instantiate(prefab, glm::vec3(x, kBallY, z), engine::EulerDegrees({0.0f, yaw, 0.0f}));
    }
    template <class T>
    static T& PlaceBlock(const std::string& kind, float x, float z, float yaw = 0.0f) {
        return *PlaceBlock(kind, x, z, yaw).GetComponent<T>();
    }

    // The ball prefab at (x, ball height, z), heading along `heading` (horizontal).
    static Ball& PlaceBall(float x, float z, const glm::vec3& heading) {
        const engine::GameObject& prefab = engine::Assets::LoadPrefab("assets/prefabs/ball.prefab");
        return *engine::Instantiate(prefab, glm::vec3(x, kBallY, z), engine::LookRotation(heading)).GetComponent<Ball>();
    }

    // A game root in the Game phase, for a level whose block-exit limit is `height`,
    // with the build panel and the result screen that its phase hooks reach.
    GameRoot& StartGame(int height = 100) {
        PublishLevel(height);
        if (!engine::FindObjectOfType<UIRoot>())
            engine::Instantiate(engine::Assets::LoadPrefab("tests/game/flow/phase_ui.prefab"));
        auto& root = engine::GameObject::Create("GameRoot").AddComponent<GameRoot>();
        world.Step();
        root.Fire(GameTriggers::Loaded);
        root.Fire(GameTriggers::Built);
        return root;
    }

    // The level being played, with its block-exit limit.
    static void PublishLevel(int height) {
        LevelData level;
        level.Height = height;
        LevelBuilder::Publish(1, level, 1, false);
    }

    // What the power phase does on release.
    static void Launch(Ball& ball, float power) {
        ball.SetSpeedMultiplier(power);
        ball.Play();
        GameRoot::Instance().Fire(GameTriggers::LaunchBall);
    }

    // Steps frames until `done`; fails the test after `maxFrames`.
    void StepUntil(const std::function<bool()>& done, int maxFrames, const char* what) {
        ASSERT_TRUE(world.StepUntil(done, maxFrames)) << "never happened within " << maxFrames << " frames: " << what;
    }

    static float Seconds() { return static_cast<float>(engine::Time::CurrentTime()); }

    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene("Level");
};

// Two vectors within `tolerance` of each other, printed on failure.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

}  // namespace ball_test
