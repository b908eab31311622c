#include <gtest/gtest.h>

#include <vector>

#include "building_world.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "game/ball/collider_linker.h"

namespace {

using buildtest::BuildingWorld;
using Core::BuildableItem;
using Core::SnapPoint;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the pointer's ray through the screen point of `ground` meets the top
// of an input collider (y = 1), seen from the camera 30 units up.
glm::vec3 OnInputColliderTop(const glm::vec3& ground) {
    return glm::vec3(ground.x * 29.0f / 30.0f, 0.0f, ground.z * 29.0f / 30.0f);
}

// Somewhere on the board with nothing under it.
const glm::vec3 kEmpty(-5, 0, -10);
const glm::vec3 kCell(5, 0, 10);

class Builder : public ::testing::Test {
protected:
    void SetUp() override { board.world.Step(); }  // the Builder starts

    // Holds a block from the panel, drags it to `to` and lets go there.
    void DragFromPanel(BuildableItem& blockTemplate, const glm::vec3& to) {
        board.Press(kEmpty, 0);
        board.builder->StartBuild(blockTemplate);  // as a press on a panel entry does
        board.world.Step();
        board.Move(to);
        board.Release(to);
    }

    BuildingWorld board;
};

struct DropCase {
    const char* name;
    glm::vec3 templatePosition;
    glm::vec3 positionInBlock;
    glm::vec3 built;
};

class BuilderDrop : public Builder, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BuilderDrop, OnAFreeSnapPointBuildsTheCloneOffsetLikeItsLevelBlockAtHeightZero) {
    const DropCase& c = GetParam();
    SnapPoint& snap = board.AddSnapPoint(kCell);
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", c.templatePosition, c.positionInBlock);
    blockTemplate.PreferredPosition = 4;
    blockTemplate.SetPreferredSnapPoint(&snap);
    EXPECT_FALSE(board.grounds[0]->ActiveSelf());  // hidden by Init while the snap point is free
    DragFromPanel(blockTemplate, kCell);

    EXPECT_FALSE(board.builder->Target());
    const auto built = BuildingWorld::BuiltBlocks();
    ASSERT_EQ(built.size(), 1u);
    BuildableItem& block = *built[0];
    EXPECT_NE(&block, &blockTemplate);
    EXPECT_EQ(block.BuiltPoint(), &snap);
    EXPECT_EQ(block.Original(), &blockTemplate);
    EXPECT_EQ(block.PositionInBlock(), c.positionInBlock);
    // Scene data comes along with the clone; the template's run-time links do not.
    EXPECT_EQ(block.PreferredPosition, 4);
    EXPECT_FALSE(block.PreferredSnapPoint());
    ExpectNear(block.GetTransform().Position(), c.built);

    // The snap point is taken; its activator shows the cell again.
    EXPECT_FALSE(snap.GetGameObject().ActiveSelf());
    EXPECT_TRUE(board.grounds[0]->ActiveSelf());
    // The template stays where it was, unbuilt.
    ExpectNear(blockTemplate.GetTransform().Position(), c.templatePosition);
    EXPECT_FALSE(blockTemplate.BuiltPoint());

    // The input collider: a child at the block's origin on "Input", linked to the block.
    ASSERT_EQ(block.GetTransform().ChildCount(), 1);
    engine::GameObject& input = block.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(input.Name(), "Input Collider");
    EXPECT_EQ(input.Layer(), buildtest::InputLayer());
    EXPECT_EQ(input.GetTransform().LocalPosition(), glm::vec3(0.0f));
    auto* box = input.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), glm::vec3(5, 2, 5));
    EXPECT_EQ(box->Center(), glm::vec3(0.0f));
    auto* linker = input.GetComponent<ColliderLinker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->LinkTo, &block.GetTransform());
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, BuilderDrop,
    ::testing::Values(DropCase{"OffsetFromItsCell", {5000, 3, 0}, {1, -3, -2}, {4, 0, 12}},
                      DropCase{"NoCellBelowItsLevelBlock", {5050, 0.5f, 0}, {0, 0, 0}, {5, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Builder, FollowsThePointerOverSnapPointsAndDestroysTheCloneDroppedElsewhere) {
    SnapPoint& snap = board.AddSnapPoint(kCell);
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0}, {1, 0, 1});
    board.Press(kEmpty, 0);
    board.builder->StartBuild(blockTemplate);
    board.world.Step();
    engine::Ref<BuildableItem> held = board.builder->Target();
    ASSERT_TRUE(held);
    // Nothing under the pointer: the block stays where it was cloned.
    ExpectNear(held->GetTransform().Position(), {5000, 0, 0});

    board.Move(kCell);
    ExpectNear(held->GetTransform().Position(), {4, 0, 9});
    board.Move(kEmpty);
    ExpectNear(held->GetTransform().Position(), {4, 0, 9});  // no candidate any more, nothing moved it

    board.Release(kEmpty);
    EXPECT_FALSE(board.builder->Target());
    EXPECT_FALSE(held);
    EXPECT_TRUE(snap.GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::FindObjectsOfType<BuildableItem>().size(), 1u);  // the template alone
}

TEST_F(Builder, ReleasingOverABuiltBlockDestroysTheCloneEvenOverAFreeSnapPoint) {
    // Two snap points on one cell: once a block stands on one, the other is
    // still free below the block's input collider.
    SnapPoint& first = board.AddSnapPoint(kCell);
    SnapPoint& second = board.AddSnapPoint(kCell);
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0});
    DragFromPanel(blockTemplate, kCell);
    ASSERT_EQ(BuildingWorld::BuiltBlocks().size(), 1u);
    engine::Ref<SnapPoint> taken = BuildingWorld::BuiltBlocks()[0]->BuiltPoint();
    SnapPoint& free = taken == &first ? second : first;

    board.Press(kEmpty, 0);
    board.builder->StartBuild(blockTemplate);
    board.world.Step();
    engine::Ref<BuildableItem> held = board.builder->Target();
    board.Move(kCell + glm::vec3(1, 0, 1));
    // Over a built block the clone follows the hit point, at height 0.
    ExpectNear(held->GetTransform().Position(), OnInputColliderTop(kCell + glm::vec3(1, 0, 1)));
    board.Release(kCell + glm::vec3(1, 0, 1));

    EXPECT_FALSE(held);
    EXPECT_EQ(BuildingWorld::BuiltBlocks().size(), 1u);
    EXPECT_TRUE(free.GetGameObject().ActiveSelf());
}

TEST_F(Builder, LongPressPicksABuiltBlockUpAndFreesItsSnapPointFromTheNextFrame) {
    SnapPoint& snap = board.AddSnapPoint(kCell);
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0});
    DragFromPanel(blockTemplate, kCell);
    engine::Ref<BuildableItem> built = BuildingWorld::BuiltBlocks().at(0);

    board.Press(kCell + glm::vec3(0.5f, 0, 0), 0);
    int frames = 0;
    ASSERT_TRUE(board.world.StepUntil(
        [&] {
            ++frames;
            return static_cast<bool>(board.builder->Target());
        },
        120));
    // Recognised after 0.6 s held still, picked up on the update after that.
    EXPECT_GE(frames, 37);
    engine::Ref<BuildableItem> held = board.builder->Target();
    EXPECT_FALSE(built);  // gone with its input collider
    EXPECT_EQ(held->Original(), &blockTemplate);
    EXPECT_FALSE(held->BuiltPoint());
    // It jumped to the finger at once; the snap point is still taken in this frame.
    ExpectNear(held->GetTransform().Position(), OnInputColliderTop(kCell + glm::vec3(0.5f, 0, 0)));
    EXPECT_FALSE(snap.GetGameObject().ActiveSelf());

    // Freed in the next frame's update stage, after the Builder's step of that frame.
    board.world.Step();
    EXPECT_TRUE(snap.GetGameObject().ActiveSelf());
    EXPECT_FALSE(board.grounds[0]->ActiveSelf());  // the free snap point hides its cell again
    board.world.Step();
    ExpectNear(held->GetTransform().Position(), {5, 0, 10});  // over the free snap point now

    board.Release(kCell);
    EXPECT_EQ(held->BuiltPoint(), &snap);
    EXPECT_FALSE(snap.GetGameObject().ActiveSelf());
}

TEST_F(Builder, APickedUpBlockLetGoOnTheNextFrameGoesBackOnItsOwnCell) {
    SnapPoint& snap = board.AddSnapPoint(kCell);
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0}, {1, 0, 0});
    DragFromPanel(blockTemplate, kCell);
    board.Press(kCell, 0);
    ASSERT_TRUE(board.world.StepUntil([&] { return static_cast<bool>(board.builder->Target()); }, 120));
    engine::Ref<BuildableItem> held = board.builder->Target();

    // Its snap point turns on only after the Builder's step of this frame.
    board.Release(kCell);
    EXPECT_FALSE(board.builder->Target());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->BuiltPoint(), &snap);
    ExpectNear(held->GetTransform().Position(), {4, 0, 10});
    board.world.Step(2);
    EXPECT_FALSE(snap.GetGameObject().ActiveSelf());  // built on, not freed behind the block's back
    EXPECT_EQ(BuildingWorld::BuiltBlocks().size(), 1u);

    // It can be picked up again as any built block.
    board.Press(kCell, 0);
    ASSERT_TRUE(board.world.StepUntil([&] { return static_cast<bool>(board.builder->Target()); }, 120));
    board.world.Step();
    EXPECT_TRUE(snap.GetGameObject().ActiveSelf());
}

TEST_F(Builder, ALongPressReleasedEarlyOrOnAFreeSnapPointPicksNothing) {
    SnapPoint& snap = board.AddSnapPoint(kCell);
    SnapPoint& other = board.AddSnapPoint({-5, 0, 10});
    BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0});
    DragFromPanel(blockTemplate, kCell);
    engine::Ref<BuildableItem> built = BuildingWorld::BuiltBlocks().at(0);

    board.Press(kCell, 30);  // half a second
    board.Release(kCell, 60);
    EXPECT_FALSE(board.builder->Target());
    EXPECT_TRUE(built);
    EXPECT_EQ(built->BuiltPoint(), &snap);

    board.Press({-5, 0, 10}, 60);
    EXPECT_FALSE(board.builder->Target());
    board.Release({-5, 0, 10});
    EXPECT_TRUE(other.GetGameObject().ActiveSelf());
}

TEST_F(Builder, DestroyedWhileASnapPointWaitsLeavesItTaken) {
    SnapPoint& snap = board.AddSnapPoint(kCell);
    DragFromPanel(board.AddTemplate("Reflector", {5000, 0, 0}), kCell);
    board.Press(kCell, 0);
    ASSERT_TRUE(board.world.StepUntil([&] { return static_cast<bool>(board.builder->Target()); }, 120));

    engine::DestroyImmediate(&board.builder->GetGameObject());
    board.world.Step(3);
    EXPECT_FALSE(snap.GetGameObject().ActiveSelf());
    EXPECT_TRUE(board.world.Log().Lines(engine::LogLevel::Error).empty());
}

TEST_F(Builder, WhileDisabledPicksNothingUp) {
    board.AddSnapPoint(kCell);
    DragFromPanel(board.AddTemplate("Reflector", {5000, 0, 0}), kCell);
    engine::Ref<BuildableItem> built = BuildingWorld::BuiltBlocks().at(0);
    board.builder->SetEnabled(false);
    board.Press(kCell, 60);
    EXPECT_FALSE(board.builder->Target());
    EXPECT_TRUE(built);
}

TEST(BuilderLayers, WithoutAnInputLayerSaysSoOnceAtStart) {
    BuildingWorld board;
    engine::Layers::ResetToDefaults();
    board.world.Step(3);
    EXPECT_EQ(board.world.Log().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"Builder: no physics layer is named \"Input\"; name it in the physics layer "
                                        "settings, or no block can be built or picked up."}));
}

// A block put in hand while no touch is down: a phone counts the touch as
// ended at once, a desktop waits for the mouse button's release.
TEST(BuilderTouchEnd, OnAPhoneNoTouchLeftIsTheDropOnADesktopTheButtonRelease) {
    for (bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "phone" : "desktop");
        engine::HeadlessOptions options;
        options.isMobile = mobile;
        BuildingWorld board(options);
        SnapPoint& snap = board.AddSnapPoint(kCell);
        BuildableItem& blockTemplate = board.AddTemplate("Reflector", {5000, 0, 0});
        board.world.Step();
        board.world.Platform().PointerMove(board.ScreenOf(kCell));
        board.world.Step();

        board.builder->StartBuild(blockTemplate);
        board.world.Step(3);
        if (mobile) {
            EXPECT_FALSE(board.builder->Target());
            EXPECT_TRUE(snap.GetGameObject().ActiveSelf());
            EXPECT_TRUE(BuildingWorld::BuiltBlocks().empty());  // no touch was over the snap point
            continue;
        }
        ASSERT_TRUE(board.builder->Target());
        board.Press(kCell);
        EXPECT_TRUE(board.builder->Target());
        board.Release(kCell);
        EXPECT_FALSE(board.builder->Target());
        EXPECT_FALSE(snap.GetGameObject().ActiveSelf());
    }
}

}  // namespace
