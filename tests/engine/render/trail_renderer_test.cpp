#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/trail_renderer.h"

namespace {

using engine::TrailRenderer;

// Moves its object one unit along x in LateUpdate, as a follower does.
class LateMover : public engine::Component {
    DEFLECT_COMPONENT(LateMover)
public:
    void LateUpdate() override { GetTransform().Translate({1, 0, 0}, engine::Space::World); }
};

class Trails : public ::testing::Test {
protected:
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.1}};
    engine::Scene& scene = world.CreateScene();
    engine::GameObject& go = engine::GameObject::Create("Trail");
    TrailRenderer& trail = go.AddComponent<TrailRenderer>();
};

TEST_F(Trails, PointsAreRecordedAfterLateUpdateMovesAndAgeAway) {
    trail.SetTime(0.25f);
    go.AddComponent<LateMover>();  // added after the trail: its LateUpdate runs later
    world.Step();
    ASSERT_EQ(trail.PositionCount(), 1);
    EXPECT_EQ(trail.Points().back().position, glm::vec3(1, 0, 0));
    world.Step(2);
    EXPECT_EQ(trail.PositionCount(), 3);
    world.Step();  // the first point is now 0.3 s old
    EXPECT_EQ(trail.PositionCount(), 3);
    EXPECT_EQ(trail.Points().front().position, glm::vec3(2, 0, 0));
    EXPECT_EQ(trail.Points().back().position, glm::vec3(4, 0, 0));
}

TEST_F(Trails, ShortMovesEmittingAndClear) {
    trail.SetMinPointDistance(0.5f);
    world.Step();
    go.GetTransform().SetPosition({0.2f, 0, 0});
    world.Step();
    EXPECT_EQ(trail.PositionCount(), 1);  // too close to the last point

    trail.SetEmitting(false);
    go.GetTransform().SetPosition({3, 0, 0});
    world.Step();
    EXPECT_EQ(trail.PositionCount(), 1);

    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(Trails, TheRibbonRunsToTheObjectAndFacesTheViewer) {
    trail.SetWidth(0.5f);
    trail.SetTime(10.0f);
    for (float x : {0.0f, 1.0f, 2.0f}) {
        go.GetTransform().SetPosition({x, 0, 0});
        world.Step();
    }
    go.GetTransform().SetPosition({2.5f, 0, 0});
    const engine::Mesh& ribbon = trail.BuildGeometry({1, 10, 0});
    EXPECT_EQ(ribbon.VertexCount(), 2 * 4);  // three points and the current position
    EXPECT_NEAR(ribbon.LocalBounds().Max().x, 2.5f, 1e-5f);
    EXPECT_NEAR(ribbon.LocalBounds().Size().z, 0.5f, 1e-5f);
    const auto& d = ribbon.Data();
    for (std::size_t t = 0; t < d.indices.size(); t += 3) {
        glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]], c = d.positions[d.indices[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " turns away from a viewer above";
    }
}

}  // namespace
