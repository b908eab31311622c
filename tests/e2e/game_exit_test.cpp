// The game's exit: the scenes go before the store and the analytics queue,
// so what a component saves as it is destroyed is in the file the next start
// reads.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/project.h"
#include "game/levels/player_data.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// Saves the player's coins as it is destroyed, as the game's own components
// save what the player did when the game closes under them.
class SavesAsItGoes final : public engine::Component {
    DEFLECT_COMPONENT(SavesAsItGoes)
public:
    void OnDestroy() override { PlayerData::Instance().SetCoins(PlayerData::Instance().Coins() + 7); }
};

AppOptions Headless(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.maxSeconds = 60;
    return o;
}

TEST(GameExit, WhatAComponentSavesAsTheGameClosesIsReadByTheNextStart) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    storage_test::TempFolder data;
    {
        GameApp app(Headless(data.Path()));
        for (int i = 0; i < 10 && !engine::SceneManager::GetActiveScene(); ++i) app.Frame();
        ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
        ASSERT_EQ(PlayerData::Instance().Coins(), 0);
        engine::GameObject::Create("Saver", engine::SceneManager::GetActiveScene()).AddComponent<SavesAsItGoes>();
        app.Frame();
    }
    GameApp next(Headless(data.Path()));
    EXPECT_EQ(PlayerData::Instance().Coins(), 7);
}

}  // namespace
