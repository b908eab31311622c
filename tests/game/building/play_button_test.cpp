#include "tests/game/building/building_phase.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"

namespace {

using buildtest::BuildingPhase;
using buildtest::Named;

class PlayButtonTest : public BuildingPhase {
protected:
    // Alpha, interactable and raycast blocking all agree with the answer.
    ::testing::AssertionResult Shown(bool expected) {
        const auto& group = Named<engine::CanvasGroup>("Play Button");
        const bool alphaAgrees = group.Alpha() == (expected ? 1.0f : 0.0f);
        if (alphaAgrees && group.Interactable() == expected && group.BlocksRaycasts() == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "alpha " << group.Alpha() << ", interactable " << group.Interactable()
                                             << ", blocks raycasts " << group.BlocksRaycasts();
    }
};

TEST_F(PlayButtonTest, ShowsFromTheFrameTheBoardFillsUntilThePhaseChanges) {
    EnterBuilding(2);
    EXPECT_TRUE(Shown(false));  // the Loading frame: no snap points yet, but not Building either
    world.Step();
    EXPECT_TRUE(Shown(false));  // free snap points
    Build(snapA);
    Build(snapB);
    world.Step();  // the build state's test in the same frame fires Built: the frame ends in PowerSelect
    EXPECT_EQ(root->CurrentState(), GameStates::PowerSelect);
    EXPECT_TRUE(Shown(false)) << "never drawn beside the power slider";
    world.Step();  // a full board outside Building
    EXPECT_TRUE(Shown(false));
}

TEST_F(PlayButtonTest, ABoardWithoutSnapPointsEndsBuildingInItsFirstFrameWithoutShowingIt) {
    EnterBuilding(2, false);
    world.Step();
    EXPECT_NE(root->CurrentState(), GameStates::Building);
    EXPECT_TRUE(Shown(false));
}

}  // namespace
