#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_settings.h"

namespace {

using engine::LayerMask;
using engine::PhysicsLayers;
using engine::PhysicsSettings;

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override { PhysicsSettings::Reset(); }
    void TearDown() override { PhysicsSettings::Reset(); }
};

TEST_F(LayersTest, DefaultsNameLayersZeroAndTwoAndCollideEverything) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_EQ(layers.LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(layers.LayerToName(1), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.CollisionMask(7), ~0u);
    EXPECT_EQ(engine::kDefaultRaycastLayers, ~0u & ~(1u << 2));
}

TEST_F(LayersTest, CollisionMatrixIsSymmetric) {
    PhysicsLayers layers;
    layers.SetCollide(8, 31, false);
    EXPECT_FALSE(layers.Collide(8, 31));
    EXPECT_FALSE(layers.Collide(31, 8));
    EXPECT_EQ(layers.CollisionMask(8), ~(1u << 31));
    EXPECT_EQ(layers.CollisionMask(31), ~(1u << 8));
    layers.SetCollide(31, 8, true);
    EXPECT_TRUE(layers.Collide(8, 31));
    EXPECT_FALSE(layers.Collide(-1, 0));
}

TEST_F(LayersTest, OutOfRangeIndicesAreRefusedWithAClearMessage) {
    PhysicsLayers layers;
    try {
        layers.SetLayerName(32, "Ground");
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Physics layer 32 is out of range; layers are 0 to 31.");
    }
    EXPECT_THROW(layers.SetCollide(0, -1, false), engine::Error);
}

TEST_F(LayersTest, MasksAreTheUnionOfKnownNames) {
    PhysicsSettings::Layers().SetLayerName(8, "Ground");
    PhysicsSettings::Layers().SetLayerName(9, "Input");
    EXPECT_EQ(LayerMask::NameToLayer("Input"), 9);
    EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Input"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Input", "Nowhere"}), 1u << 9);
    EXPECT_EQ(LayerMask::GetMask({"Nowhere"}), 0u);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ignore Raycast"}), 0b101u);
}

}  // namespace
