#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "game/levels/game_settings.h"
#include "game/levels/level_builder.h"
#include "game/levels/levels_types.h"
#include "game/levels/player_data.h"

namespace {

class LevelChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterLevelsTypes();
        engine::TypeRegistry::RegisterComponent<LevelBuilder>();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR "/tests/game/levels/project");
    }

    void SetUp() override {
        engine::StoredSettings::SetBackend(nullptr);  // a fresh store
        engine::Random::InitState(7);
        // A catalogue of ten: Level_0 .. Level_9.
        auto& levels = GameSettings::Instance()->LevelsSettings->Levels;
        LevelData base = levels.at(0);
        levels.clear();
        for (int i = 0; i < 10; ++i) {
            LevelData entry = base;
            entry.Scene.path = "assets/levels/Level_" + std::to_string(i) + ".scene";
            levels.push_back(entry);
        }
    }

    static std::string Name(const LevelData& d) { return LevelBuilder::GetLevelName(d.Scene.ScenePath()); }

    engine::HeadlessWorld world;
};

TEST_F(LevelChoice, CyclesMapTheRawNumberOntoTheCatalogue) {
    struct Case {
        int level;
        int loops;
        const char* entry;
    };
    for (Case c : {Case{1, 1, "Level_0"}, Case{10, 1, "Level_9"}, Case{11, 2, "Level_0"}, Case{25, 3, "Level_4"},
                   Case{0, 1, "Level_0"}, Case{-4, 1, "Level_0"}}) {
        int loops = 0;
        EXPECT_EQ(Name(LevelBuilder::GetLevelData(c.level, false, loops)), c.entry) << c.level;
        EXPECT_EQ(loops, c.loops) << c.level;
    }
    EXPECT_FALSE(engine::StoredSettings::HasKey(LevelBuilder::RANDOM_LEVELS_KEY));
}

TEST_F(LevelChoice, LaterCyclesReplayOneStoredRandomOrder) {
    int loops = 0;
    LevelData first = LevelBuilder::GetLevelData(11, true, loops);
    std::string stored = engine::StoredSettings::GetString(LevelBuilder::RANDOM_LEVELS_KEY);
    ASSERT_EQ(std::count(stored.begin(), stored.end(), ','), 9);
    int head = std::stoi(stored.substr(0, stored.find(',')));
    EXPECT_NE(head, 9);  // a cycle never opens with the level that closed the one before
    EXPECT_EQ(Name(first), "Level_" + std::to_string(head));
    EXPECT_EQ(Name(LevelBuilder::GetLevelData(21, true, loops)), Name(first));
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(engine::StoredSettings::GetString(LevelBuilder::RANDOM_LEVELS_KEY), stored);
    // The first cycle never uses the order.
    EXPECT_EQ(Name(LevelBuilder::GetLevelData(3, true, loops)), "Level_2");
}

TEST_F(LevelChoice, UnusableStoredOrdersAreReplaced) {
    for (const char* bad : {"3,x,2,1,0,4,5,6,7,8", "0,1,2,3,4,5,6,7,8", "0,0,1,2,3,4,5,6,7,8", "0,1,2,3,4,5,6,7,8,99",
                            "0,1,2,3,4,5,6,7,8,", ""}) {
        engine::StoredSettings::SetString(LevelBuilder::RANDOM_LEVELS_KEY, bad);
        int loops = 0;
        engine::ScopedLogCapture log;
        LevelBuilder::GetLevelData(12, true, loops);
        std::string now = engine::StoredSettings::GetString(LevelBuilder::RANDOM_LEVELS_KEY);
        EXPECT_NE(now, bad);
        EXPECT_EQ(std::count(now.begin(), now.end(), ','), 9) << bad;
        // A damaged order is reported; an empty one is simply not made yet.
        EXPECT_EQ(log->Lines(engine::LogLevel::Warning).size(), *bad ? 1u : 0u) << bad;
    }
    engine::StoredSettings::SetInt(LevelBuilder::RANDOM_LEVELS_KEY, 7);  // the wrong type
    int wrongType = 0;
    LevelBuilder::GetLevelData(12, true, wrongType);
    std::string remade = engine::StoredSettings::GetString(LevelBuilder::RANDOM_LEVELS_KEY);
    EXPECT_EQ(std::count(remade.begin(), remade.end(), ','), 9);
    // A good one, with spaces and signs, is kept.
    engine::StoredSettings::SetString(LevelBuilder::RANDOM_LEVELS_KEY, " 3,+0,2,1,4,5,6,7,8,9 ");
    int loops = 0;
    EXPECT_EQ(Name(LevelBuilder::GetLevelData(11, true, loops)), "Level_3");
    EXPECT_EQ(engine::StoredSettings::GetString(LevelBuilder::RANDOM_LEVELS_KEY), " 3,+0,2,1,4,5,6,7,8,9 ");
}

TEST_F(LevelChoice, LevelNameIsTheFileNameWithoutExtension) {
    EXPECT_EQ(LevelBuilder::GetLevelName("assets/levels/Level_12.scene"), "Level_12");
    EXPECT_EQ(LevelBuilder::GetLevelName("Level_3"), "Level_3");
    EXPECT_EQ(LevelBuilder::GetLevelName(""), "");
}

TEST_F(LevelChoice, StartUpPublishesTheChoiceAndActivatesTheLocation) {
    auto& levels = GameSettings::Instance()->LevelsSettings->Levels;
    levels[4].Scene.path = "assets/levels/Level_2.scene";
    PlayerData::Instance().SetCurrentLevel(25);
    engine::SceneManager::LoadSceneAsync("Loading");
    world.Step();  // the loading scene is in; its builder asks for three scenes
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 25);
    EXPECT_EQ(LevelBuilder::CurrentLoop(), 3);
    EXPECT_FALSE(LevelBuilder::IsRandomLevel());
    ASSERT_NE(LevelBuilder::CurrentLevelData(), nullptr);
    EXPECT_EQ(Name(*LevelBuilder::CurrentLevelData()), "Level_2");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Loading");
    world.Step();
    std::vector<std::string> names;
    for (auto* scene : engine::SceneManager::LoadedScenes()) names.push_back(scene->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Loading", "Main", "Park", "Level_2"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Park");
}

TEST_F(LevelChoice, ARestartBeforeTheLevelIsInLeavesNoListenerOfTheOldStartUp) {
    GameSettings::Instance()->LevelsSettings->Levels[0].Scene.path = "assets/levels/Level_2.scene";
    engine::SceneManager::LoadSceneAsync("Loading");
    world.Step();  // the builder asks for its three scenes
    // A new start-up asked for in the same frame: the old builder goes before its loads report back.
    engine::SceneManager::LoadSceneAsync("Loading");
    world.Step();
    world.Step();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 1);
    EXPECT_TRUE(LevelBuilder::LoadError().empty());
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty()) << world.Log().Lines(engine::LogLevel::Error).front();
}

TEST_F(LevelChoice, DebugOverrideOnlyInsideTheEditor) {
    PlayerData::Instance().SetCurrentLevel(5);
    engine::SceneManager::SetIsEditor(true);
    engine::SceneManager::LoadSceneAsync("Loading");
    world.Step();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);  // Index 1 plays level 2
    world.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Park");
}

TEST_F(LevelChoice, AStartUpRefusesALevelThatCannotBeFinishedAndSaysWhy) {
    auto& levels = GameSettings::Instance()->LevelsSettings->Levels;
    levels[0].Scene.path = "assets/levels/Level_1.scene";
    levels[0].Height = 0;
    PlayerData::Instance().SetCurrentLevel(1);
    engine::ScopedLogCapture log;
    engine::SceneManager::LoadSceneAsync("Loading");
    world.Step();
    world.Step();
    const std::string fault = "assets/levels/Level_1.scene: /: Level_1: no exit limit (Height is 0)";
    const std::vector<std::string> errors = log->Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
    EXPECT_EQ(LevelBuilder::LoadError().rfind(fault, 0), 0u) << LevelBuilder::LoadError();
    std::vector<std::string> names;
    for (auto* scene : engine::SceneManager::LoadedScenes()) names.push_back(scene->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Loading"})) << "nothing of the level is loaded";

    EXPECT_THROW(LevelBuilder::CheckLevel(levels[0]), engine::DataError);
    levels[0].Height = 6;
    EXPECT_NO_THROW(LevelBuilder::CheckLevel(levels[0]));
}

}  // namespace
