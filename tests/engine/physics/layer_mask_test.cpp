#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/core/layers.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_queries.h"

namespace {

using engine::LayerCollisionMatrix;
using engine::LayerMask;

TEST(LayerCollisionMatrix, IsSymmetricAndStartsAllColliding) {
    LayerCollisionMatrix matrix;
    EXPECT_EQ(matrix.CollisionMask(7), ~0u);
    matrix.SetCollide(8, 31, false);
    EXPECT_FALSE(matrix.Collide(8, 31));
    EXPECT_FALSE(matrix.Collide(31, 8));
    EXPECT_EQ(matrix.CollisionMask(8), ~(1u << 31));
    EXPECT_EQ(matrix.CollisionMask(31), ~(1u << 8));
    matrix.SetCollide(31, 8, true);
    EXPECT_TRUE(matrix.Collide(8, 31));
    EXPECT_FALSE(matrix.Collide(-1, 0));
    EXPECT_EQ(matrix.CollisionMask(32), 0u);
}

TEST(LayerCollisionMatrix, RefusesOutOfRangeLayersWithAClearMessage) {
    LayerCollisionMatrix matrix;
    try {
        matrix.SetCollide(32, 0, false);
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Physics layer 32 is out of range; layers are 0 to 31.");
    }
    EXPECT_THROW(matrix.SetCollide(0, -1, false), engine::Error);
}

TEST(LayerMask, IsTheUnionOfKnownNames) {
    engine::Layers::SetLayerName(8, "Ground");
    engine::Layers::SetLayerName(9, "Input");
    EXPECT_EQ(LayerMask::NameToLayer("Input"), 9);
    EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Input"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Input", "Nowhere"}), 1u << 9);
    EXPECT_EQ(LayerMask::GetMask({"Nowhere", ""}), 0u);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ignore Raycast"}), 0b101u);
    EXPECT_EQ(engine::kDefaultRaycastLayers, ~0u & ~(1u << 2));
    engine::Layers::ResetToDefaults();
}

}  // namespace
