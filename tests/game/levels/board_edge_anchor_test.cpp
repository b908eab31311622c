#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "game/ball/hole.h"
#include "game/levels/board_edge_anchor.h"
#include "game/levels/levels_types.h"

namespace {

class BoardEdgeAnchorTest : public ::testing::Test {
protected:
    BoardEdgeAnchorTest() {
        RegisterLevelsTypes();
        world.CreateScene();
    }

    void AddHole(float x, float z) {
        auto& hole = engine::GameObject::Create("Hole");
        hole.GetTransform().SetPosition({x, 0, z});
        hole.AddComponent<Hole>();
    }

    glm::vec3 Placed(BoardEdge edge, glm::vec3 from) {
        auto& props = engine::GameObject::Create("Props");
        props.GetTransform().SetLocalPosition(from);
        props.AddComponent<BoardEdgeAnchor>().Edge = edge;
        world.Step();
        world.Step();  // moved once only
        return props.GetTransform().LocalPosition();
    }

    engine::HeadlessWorld world;
};

// Props laid out beside a one-cell board end up as far beside a board of any
// size: a 4 x 7 board (its pits from -5 to 20 along x, -5 to 35 along z, a
// hole of its own inside) pushes the right ones 3 cells along x, the far ones
// 6 along z; with no hole loaded they stay put.
TEST_F(BoardEdgeAnchorTest, MovesPropsByTheBoardsSizeTowardsItsEdge) {
    EXPECT_EQ(Placed(BoardEdge::Right, {8.5f, 0, 2}), glm::vec3(8.5f, 0, 2));
    for (float z = 0; z <= 30; z += 5) {
        AddHole(-5, z);
        AddHole(20, z);
    }
    for (float x = 0; x <= 15; x += 5) {
        AddHole(x, -5);
        AddHole(x, 35);
    }
    AddHole(10, 10);
    EXPECT_EQ(Placed(BoardEdge::Right, {8.5f, 0, 2}), glm::vec3(23.5f, 0, 2));
    EXPECT_EQ(Placed(BoardEdge::Far, {-3, 0, 9}), glm::vec3(-3, 0, 39));
}

}  // namespace
