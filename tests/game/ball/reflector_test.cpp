#include "board.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/ball/collider_linker.h"
#include "game/ball/flat_reflector.h"
#include "game/ball/reflector.h"
#include "game/ball/reflector_view.h"

namespace ball_test {
namespace {

using Reflectors = Board;

const glm::vec3 kNorth{0, 0, 1};

// What the builder gives every block it builds: a solid 5 x 2 x 5 box on the
// layer "Input" around it, linked to the block. Rays on the default layers see it.
void AddInputCollider(engine::GameObject& block) {
    auto& input = engine::GameObject::Create("Input Collider");
    input.SetLayer(engine::Layers::NameToLayer("Input"));
    input.GetTransform().SetParent(&block.GetTransform(), false);
    input.AddComponent<engine::BoxCollider>().SetSize({5, 2, 5});
    input.AddComponent<ColliderLinker>().LinkTo = &block.GetTransform();
}

TEST_F(Reflectors, AReflectorSendsTheBallOutAlongTheFaceNormalWhateverTheAngle) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 heading;
    };
    // The reflector's body is a 2 x 2 box at the cell's centre; its -z face has the normal (0, 0, -1).
    for (const Case c : {Case{"head-on", {0, 0, -10}, kNorth},
                         Case{"at 45 degrees", {-4, 0, -5.5f}, glm::normalize(glm::vec3(1, 0, 1))}}) {
        SCOPED_TRACE(c.name);
        StartGame();
        Reflector& reflector = PlaceBlock<Reflector>("reflector", 0, 0);
        Ball& ball = PlaceBall(c.start.x, c.start.z, c.heading);
        Launch(ball, 0.5f);
        ASSERT_EQ(ball.TargetBlock().Get(), &reflector);

        StepUntil([&] { return ball.BlocksLeft() == 1; }, 200, "the reflector releases the ball");
        EXPECT_TRUE(Near(ball.GetTransform().Forward(), {0, 0, -1}, 1e-4f));
        EXPECT_TRUE(Near(reflector.HitDirection(), c.heading, 1e-4f));
        EXPECT_LT(ball.Position().z, -1.5f);  // stopped at the face, then already one step back
        EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);
        EXPECT_FALSE(ball.IsInBlock());
        EXPECT_TRUE(ball.TargetBlock().IsEmpty());  // nothing lies behind

        engine::DestroyImmediate(&reflector.GetGameObject());
        engine::DestroyImmediate(&ball.GetGameObject());
        engine::DestroyImmediate(&GameRoot::Instance().GetGameObject());
    }
}

TEST_F(Reflectors, AFlatReflectorMirrorsTheHeading) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 heading;
        glm::vec3 out;
    };
    // The mirror runs diagonally through the cell, its faces looking along +-(1, 0, 1).
    // It stands as built, inside the builder's input collider, which neither
    // stops the ball nor bends the mirror's ray.
    for (const Case c : {Case{"from the south", {0, 0, -10}, kNorth, {-1, 0, 0}},
                         Case{"from the east", {10, 0, 0}, {-1, 0, 0}, kNorth}}) {
        SCOPED_TRACE(c.name);
        StartGame();
        FlatReflector& mirror = PlaceBlock<FlatReflector>("flat_reflector", 0, 0);
        AddInputCollider(mirror.GetGameObject());
        Ball& ball = PlaceBall(c.start.x, c.start.z, c.heading);
        Launch(ball, 0.5f);
        ASSERT_EQ(ball.TargetBlock().Get(), &mirror);

        StepUntil([&] { return ball.BlocksLeft() == 1; }, 200, "the mirror releases the ball");
        EXPECT_TRUE(Near(mirror.ReflectingDirection(), c.out, 1e-4f));
        EXPECT_TRUE(Near(ball.GetTransform().Forward(), c.out, 1e-4f));
        EXPECT_LT(glm::length(ball.Position() - glm::vec3(0, kBallY, 0)), 2.0f);  // turned at the mirror

        engine::DestroyImmediate(&mirror.GetGameObject());
        engine::DestroyImmediate(&ball.GetGameObject());
        engine::DestroyImmediate(&GameRoot::Instance().GetGameObject());
    }
}

TEST_F(Reflectors, OnlyTheHorizontalPartOfASlopedNormalCountsAndAMissKeepsTheHeading) {
    const Reflector& reflector = PlaceBlock<Reflector>("reflector", 100, 100);
    const FlatReflector& mirror = PlaceBlock<FlatReflector>("flat_reflector", -100, 100);
    // A face across the ray, leaning back: its normal is (0, 0.6, -0.8).
    auto& slope = engine::GameObject::Create("Slope");
    slope.SetLayer(engine::Layers::NameToLayer("Block"));
    slope.GetTransform().SetPosition({0, kBallY, 0});
    slope.GetTransform().SetRotation(engine::EulerDegrees({36.8699f, 0, 0}));
    slope.AddComponent<engine::BoxCollider>().SetSize({4, 4, 1});

    struct Case {
        const char* name;
        const Reflector& block;
        glm::vec3 out;
    };
    // Not normalised: the reflector keeps (n.x, 0, n.z); the mirror reflects
    // about that shortened normal, d - 2 (d.n) n = (0, 0, 1 - 2 * 0.8 * 0.8).
    for (const Case& c : {Case{"reflector", reflector, {0, 0, -0.8f}}, Case{"flat reflector", mirror, {0, 0, -0.28f}}}) {
        SCOPED_TRACE(c.name);
        glm::vec3 at, out;
        EXPECT_TRUE(c.block.GetResult({0, kBallY, -5}, kNorth, at, out));
        EXPECT_TRUE(Near(out, c.out, 1e-3f));
        EXPECT_NEAR(at.z, -0.5f / 0.8f, 0.05f);
        // Nothing along the ray: the input comes back and the result is false.
        EXPECT_FALSE(c.block.GetResult({0, kBallY, -5}, {0, 0, -1}, at, out));
        EXPECT_EQ(at, glm::vec3(0, kBallY, -5));
        EXPECT_EQ(out, glm::vec3(0, 0, -1));
    }
}

TEST_F(Reflectors, AHitGivesFeedbackASquashAndAFlashOnTheBlocksOwnMaterial) {
    StartGame();
    // The ball bounces between two reflectors of the same template.
    Reflector& north = PlaceBlock<Reflector>("reflector", 0, 10);
    Reflector& south = PlaceBlock<Reflector>("reflector", 0, -10);
    Ball& ball = PlaceBall(0, 0, kNorth);
    auto renderer = [](Reflector& r) { return r.GetTransform().Find("ScalePivot/MeshContainer/Body")->GetGameObject().GetComponent<engine::MeshRenderer>(); };
    engine::Material* shared = renderer(north)->SharedMaterial().Get();
    const float metallic = shared->Metallic();
    ASSERT_GT(metallic, 0.0f);
    engine::Transform& pivot = *north.GetTransform().Find("ScalePivot");
    engine::Transform& body = *north.GetTransform().Find("ScalePivot/MeshContainer/Body");
    const glm::vec3 pivotAt = pivot.Position();
    const glm::vec3 bodyAt = body.Position();

    Launch(ball, 1.0f);
    StepUntil([&] { return ball.BlocksLeft() == 1; }, 200, "the first bounce");
    world.Step();  // the contact is reported after the step of the touch

    // Feedback: one pulse owned by the block, of the template's type (a medium knock).
    const auto& pulses = engine::Haptics::Recorder()->Pulses();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].type, engine::HapticType::MediumImpact);
    EXPECT_FALSE(pulses[0].options.fallbackToVibration);
    EXPECT_TRUE(pulses[0].options.rumbleController);
    EXPECT_EQ(pulses[0].owner, north.Id());
    EXPECT_EQ(pulses[0].options.controllerId, -1);

    // Squash: the pivot moved 2.5 along the hit, the mesh stayed; the flash works on a copy.
    ReflectorView& view = *north.GetGameObject().GetComponent<ReflectorView>();
    EXPECT_TRUE(Near(pivot.Position(), pivotAt + kNorth * 2.5f, 1e-4f));
    EXPECT_LT(pivot.LocalScale().x, 1.0f);
    ASSERT_TRUE(view.OwnMaterial());
    EXPECT_EQ(renderer(north)->MaterialFor(0), view.OwnMaterial().Get());
    EXPECT_LT(view.OwnMaterial()->Metallic(), metallic);
    EXPECT_EQ(shared->Metallic(), metallic);
    EXPECT_EQ(renderer(south)->MaterialFor(0), shared);

    world.StepSeconds(0.75);  // both yoyo tweens are back where they began
    EXPECT_TRUE(Near(pivot.LocalScale(), glm::vec3(1), 1e-5f));
    EXPECT_NEAR(view.OwnMaterial()->Metallic(), metallic, 1e-5f);
    EXPECT_TRUE(Near(pivot.Position(), pivotAt + kNorth * 2.5f, 1e-4f));
    EXPECT_TRUE(Near(body.Position(), bodyAt, 1e-2f));

    // The other reflector takes its own copy at its first flash.
    StepUntil([&] { return ball.BlocksLeft() == 2; }, 200, "the second bounce");
    world.Step();
    ReflectorView& southView = *south.GetGameObject().GetComponent<ReflectorView>();
    ASSERT_TRUE(southView.OwnMaterial());
    EXPECT_NE(southView.OwnMaterial().Get(), view.OwnMaterial().Get());
    EXPECT_LT(southView.OwnMaterial()->Metallic(), metallic);
    EXPECT_NEAR(view.OwnMaterial()->Metallic(), metallic, 1e-5f);
    EXPECT_EQ(shared->Metallic(), metallic);
}

}  // namespace
}  // namespace ball_test
