#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/building_flow_types.h"
#include "game/building/building_types.h"
#include "game/building/snap_point.h"

namespace {

// A main camera over the board, the shipped hand on an overlay canvas, and a block
// whose model stands 1.5 units off the cell of its preferred snap point.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "transform": {"localPosition": [0, 12, -8], "localRotation": [55, 0, 0]},
   "components": [{"type": "Camera", "fields": {"isMain": true}}]},
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"prefab": "assets/prefabs/ui/tutorial_hand.prefab"}]},
  {"name": "Snap Point", "transform": {"localPosition": [2, 0.05, 3]}, "components": [{"type": "SnapPoint"}]},
  {"name": "Block", "transform": {"localPosition": [3.5, 0.5, 3]}, "components": [{"type": "BuildableItem"}]}
]})";

template <class T>
T& Find() {
    T* found = engine::FindObjectOfType<T>();
    if (!found) throw engine::Error("no " + std::string(T::kTypeName) + " in the test scene");
    return *found;
}

class TutorialHand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterBuildingTypes();
        RegisterBuildingFlowTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    }

    TutorialHand() {
        world.LoadSceneText("Main", kScene);
        block = &Find<Core::BuildableItem>();
        block->SetPreferredSnapPoint(&Find<Core::SnapPoint>());
        tutorial = &BuilderTutorial::Instance();
        group = &Find<engine::CanvasGroup>();
        snapOnScreen = engine::Camera::Main()->WorldToScreenPoint(Find<Core::SnapPoint>().GetTransform().Position());
    }

    glm::vec2 Hand() const { return glm::vec2(tutorial->GetTransform().Position()); }
    float Scale() const { return tutorial->GetTransform().LocalScale().x; }
    // Steps to `seconds` after Show (frames of 1/60 s).
    void StepTo(double seconds) {
        while (steps < static_cast<int>(std::lround(seconds * 60))) {
            world.Step();
            ++steps;
        }
    }

    engine::HeadlessWorld world;
    Core::BuildableItem* block = nullptr;
    BuilderTutorial* tutorial = nullptr;
    engine::CanvasGroup* group = nullptr;
    glm::vec3 snapOnScreen{0.0f};
    int steps = 0;
};

bool Near(glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 0.5f; }

TEST_F(TutorialHand, PressesTravelsToTheCellOnScreenAndLoopsFromItsFirstState) {
    const glm::vec2 entry{300, 250};
    tutorial->Show(glm::vec3(entry, 0), *block);
    EXPECT_TRUE(Near(Hand(), entry));

    StepTo(0.2);  // faded in, pressing
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_TRUE(Near(Hand(), entry));
    StepTo(1.0);  // travelling
    EXPECT_NEAR(Scale(), 0.85f, 1e-5f);
    EXPECT_FALSE(Near(Hand(), entry));
    EXPECT_FALSE(Near(Hand(), glm::vec2(snapOnScreen)));
    StepTo(1.9);  // arrived at the snap point's cell, releasing
    EXPECT_TRUE(Near(Hand(), glm::vec2(snapOnScreen)));
    EXPECT_GT(Scale(), 0.85f);
    const glm::vec3 blockOnScreen = engine::Camera::Main()->WorldToScreenPoint(block->GetTransform().Position());
    EXPECT_FALSE(Near(Hand(), glm::vec2(blockOnScreen)));

    StepTo(2.15);  // the second loop: back on the entry, fading in again from alpha 0 at scale 1
    EXPECT_TRUE(Near(Hand(), entry));
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    StepTo(2.1 + 1.9);
    EXPECT_TRUE(Near(Hand(), glm::vec2(snapOnScreen)));
    EXPECT_TRUE(tutorial->Demonstration().IsActive());
}

TEST_F(TutorialHand, HideLeavesTheHandWhereItIsInvisibleAndAShowStartsAgainFromTheNewEntry) {
    tutorial->Hide();  // nothing shown yet: only the alpha
    EXPECT_EQ(group->Alpha(), 0.0f);

    tutorial->Show({300, 250, 0}, *block);
    StepTo(1.0);
    tutorial->Hide();
    const glm::vec2 stopped = Hand();
    StepTo(3.0);
    EXPECT_TRUE(Near(Hand(), stopped));
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(tutorial->Demonstration().IsActive());

    tutorial->Show({700, 250, 0}, *block);
    EXPECT_TRUE(Near(Hand(), {700, 250}));
    StepTo(3.0 + 1.9);
    EXPECT_TRUE(Near(Hand(), glm::vec2(snapOnScreen)));
}

TEST_F(TutorialHand, AnItemWithoutAPreferredSnapPointFailsWithoutStartingADemonstration) {
    block->SetPreferredSnapPoint(nullptr);
    EXPECT_THROW(tutorial->Show({300, 250, 0}, *block), engine::NullReferenceError);
    EXPECT_FALSE(tutorial->Demonstration().IsActive());
}

}  // namespace
