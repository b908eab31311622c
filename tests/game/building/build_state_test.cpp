#include "tests/game/building/building_phase.h"

#include <gtest/gtest.h>

#include "game/building/build_state.h"

namespace {

using buildtest::BuildingPhase;

TEST_F(BuildingPhase, BuiltIsFiredAtTheFirstTestAfterTheLastSnapPointIsFilled) {
    EnterBuilding(2);
    ASSERT_EQ(root->SnapPoints().size(), 2u);
    Build(snapA);
    world.Step(3);
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    // A block built and picked up again between two tests leaves the board open.
    Build(snapB);
    PickUp(snapB);
    world.Step();
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    Build(snapB);
    world.Step();
    EXPECT_EQ(root->CurrentState(), GameStates::PowerSelect);
}

TEST_F(BuildingPhase, AnEmptyBoardEndsThePhaseAtTheFirstTestNotWithinTheEntry) {
    EnterBuilding(2, false);
    // EnterBuilding fired Loaded outside a frame: the entry has returned and no test has run yet.
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    world.Step();
    EXPECT_EQ(root->CurrentState(), GameStates::PowerSelect);
}

TEST_F(BuildingPhase, ABoardFullOnEntryEndsThePhaseAtTheFirstTestNotWithinTheEntry) {
    EnterBuilding(2, true, [this] {
        Build(snapA);
        Build(snapB);
    });
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    world.Step();
    EXPECT_EQ(root->CurrentState(), GameStates::PowerSelect);
}

TEST_F(BuildingPhase, OnLevelOneTheHandAppearsAfterHalfASecondAndTheFirstPressHidesItForGood) {
    EnterBuilding(1);
    world.StepSeconds(0.45);
    EXPECT_FALSE(HandShown());
    world.StepSeconds(0.1);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(BuilderTutorial::Instance().GetTransform().Position(), panel->Items()[1]->GetTransform().Position());

    PressEntry();
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(panel->ItemSelected().ListenerCount(), 0u);
    PressEntry();
    world.StepSeconds(2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(BuildingPhase, APressWithinTheDelayMeansTheHandNeverShows) {
    EnterBuilding(1);
    world.StepSeconds(0.2);
    PressEntry();
    world.StepSeconds(2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(panel->ItemSelected().ListenerCount(), 0u);
}

TEST_F(BuildingPhase, OnOtherLevelsTheTutorialIsNeverStarted) {
    EnterBuilding(2);
    EXPECT_EQ(panel->ItemSelected().ListenerCount(), 0u);
    world.StepSeconds(2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
}

TEST_F(BuildingPhase, LeavingBuildingEndsTheBoardTestSilently) {
    EnterBuilding(2);
    root->Fire(GameTriggers::Built);  // the phase ends before the board is full
    ASSERT_EQ(root->CurrentState(), GameStates::PowerSelect);
    Build(snapA);
    Build(snapB);
    world.Step(3);
    // The visit's exit token ended the wait: no second Built reaches the machine.
    EXPECT_FALSE(world.Log().Contains("'Built' trigger is not configured"));
    EXPECT_EQ(root->CurrentState(), GameStates::PowerSelect);
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
