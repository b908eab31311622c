// How a block shows the ball meeting it: every kind moves its part and lights
// its material over several frames, then is back exactly at rest; a second
// hit during the first starts over from rest instead of drifting.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/ball/block_reaction.h"
#include "tests/game/ui/editor_fields.h"

namespace {

using gametest::Ref;

struct Case {
    BlockReactionKind kind;
    BlockGlowShape glow;
};

class BlockReactionTest : public ::testing::TestWithParam<Case> {
protected:
    BlockReactionTest() {
        auto& root = engine::GameObject::Create("Block", &scene);
        auto& part = engine::GameObject::Create("Part", &scene);
        part.GetTransform().SetParent(&root.GetTransform(), false);
        part.GetTransform().SetLocalPosition({0, 0.5f, 0});
        renderer = &part.AddComponent<engine::MeshRenderer>();
        material->SetColor({0.2f, 0.4f, 0.8f, 1.0f});
        renderer->SetSharedMaterials({engine::Ref<engine::Material>(material.get())});
        target = &part.GetTransform();
        reaction = &root.AddComponent<BlockReaction>();
        gametest::SetEditorFields(*reaction, {{"kind", int(GetParam().kind)}, {"glowShape", int(GetParam().glow)},
                                              {"target", Ref(*target)}, {"amount", 0.3},
                                              {"seconds", 0.5}, {"renderers", nlohmann::json::array({Ref(*renderer)})},
                                              {"flashColor", nlohmann::json::array({1, 1, 1, 1})}});
        world.Step();  // Start
    }
    glm::vec3 Pose() const { return target->LocalPosition() + target->LocalScale(); }

    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>("part");
    engine::MeshRenderer* renderer = nullptr;
    engine::Transform* target = nullptr;
    BlockReaction* reaction = nullptr;
};

TEST_P(BlockReactionTest, MovesAndLightsOverSeveralFramesThenRestsExactlyAsBefore) {
    const glm::vec3 rest = Pose();
    reaction->Play();
    int moved = 0, lit = 0;
    for (int i = 0; i < 15; ++i) {
        world.Step();
        moved += Pose() != rest;
        lit += renderer->GetMaterial(0).Color() != glm::vec4(0.2f, 0.4f, 0.8f, 1.0f);
    }
    EXPECT_GE(moved, 10);
    EXPECT_GE(lit, 10);
    // Hit again half-way: still ends at rest.
    reaction->Play();
    world.Step(40);
    EXPECT_FALSE(reaction->IsPlaying());
    EXPECT_EQ(Pose(), rest);
    EXPECT_EQ(renderer->GetMaterial(0).Color(), glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
    EXPECT_EQ(material->Color(), glm::vec4(0.2f, 0.4f, 0.8f, 1.0f)) << "the template's material is untouched";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BlockReactionTest,
                         ::testing::Values(Case{BlockReactionKind::Dip, BlockGlowShape::Flash},
                                           Case{BlockReactionKind::Squash, BlockGlowShape::Flash},
                                           Case{BlockReactionKind::Pulse, BlockGlowShape::Swell}));

}  // namespace
