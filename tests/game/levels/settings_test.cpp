#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/data/project.h"
#include "engine/data/resources.h"
#include "engine/platform/headless/headless_world.h"
#include "game/levels/game_settings.h"
#include "game/levels/levels_types.h"

namespace {

class Settings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterLevelsTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR "/tests/game/levels/project");
    }
    engine::HeadlessWorld world;
};

TEST_F(Settings, GameSettingsReachTheCatalogueAndAreLoadedOnce) {
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_EQ(settings->BallSettings.MaxSpeed, 12.0f);
    EXPECT_EQ(settings->BallSettings.BlockLayer, (std::vector<std::string>{"Block", "Gates"}));
    EXPECT_EQ(settings->LocationsSettings->Locations.at(0).Scene.ScenePath(), "assets/locations/Park.scene");
    LevelsSettings& levels = *settings->LevelsSettings;
    EXPECT_EQ(levels.Count(), 2);
    EXPECT_TRUE(levels.Levels[1].overrideCameraY);
    EXPECT_EQ(levels.Levels[1].CameraY, 30.0f);
    ASSERT_NE(DebugSettings::Instance(), nullptr);
    EXPECT_EQ(DebugSettings::Instance()->Index, 1);
}

TEST_F(Settings, CatalogueItemsAreOneBased) {
    LevelsSettings& levels = *GameSettings::Instance()->LevelsSettings;
    EXPECT_EQ(&levels.Item(1), &levels.Levels[0]);
    EXPECT_EQ(&levels.Item(0), &levels.Levels[0]);
    EXPECT_EQ(&levels.Item(-3), &levels.Levels[0]);
    EXPECT_EQ(&levels.Item(levels.Count()), &levels.Levels.back());
    EXPECT_THROW(levels.Item(levels.Count() + 1), std::out_of_range);
}

}  // namespace
