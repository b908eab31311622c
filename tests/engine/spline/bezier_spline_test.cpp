#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/instantiate.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/spline/bezier_spline.h"
#include "engine/spline/spline_types.h"

namespace {

using engine::BezierPoint;
using engine::BezierSpline;
using engine::GameObject;
using glm::vec3;

void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class BezierSplineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterSplineTypes(); }

    // A control point facing `forward`, its handles `reach` back and forth along it.
    BezierPoint& AddPoint(BezierSpline& spline, vec3 position, vec3 forward, float reach) {
        GameObject& object = GameObject::Create("point");
        object.GetTransform().SetParent(&spline.GetTransform(), false);
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalRotation(engine::LookRotation(forward));
        auto& point = object.AddComponent<BezierPoint>();
        point.precedingControlPointLocalPosition = {0, 0, -reach};
        point.followingControlPointLocalPosition = {0, 0, reach};
        return point;
    }

    // A half circle of radius 5 bending from +x through +z to -x, with a
    // child that is not a control point in the middle of the chain.
    BezierSpline& HalfCircle() {
        auto& spline = GameObject::Create("tube").AddComponent<BezierSpline>();
        const float reach = 5.0f * 0.5523f;
        AddPoint(spline, {0, 0, -5}, {1, 0, 0}, reach);
        GameObject::Create("collider").GetTransform().SetParent(&spline.GetTransform(), false);
        AddPoint(spline, {5, 0, 0}, {0, 0, 1}, reach);
        AddPoint(spline, {0, 0, 5}, {-1, 0, 0}, reach);
        return spline;
    }

    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
};

TEST_F(BezierSplineTest, ChildPointsMakeTheCurveInWorldSpace) {
    BezierSpline& spline = HalfCircle();
    spline.GetTransform().SetPosition({100, 0, 0});
    EXPECT_EQ(spline.Count(), 3);
    ExpectNear(spline.ControlPoint(2).GetTransform().Position(), {100, 0, 5});
    ExpectNear(spline.ControlPoint(2).GetTransform().Forward(), {-1, 0, 0});
    ExpectNear(spline.GetPoint(0.5f), {105, 0, 0});

    const engine::SplineSegment middle = spline.GetSegmentAt(0.5f);
    ExpectNear(middle.GetTangent(), {0, 0, 1});
    ExpectNear(middle.GetNormal(), {0, 1, 0});

    // Turning a point turns its handles: the curve leaves it along its new forward.
    spline.ControlPoint(0).GetTransform().SetLocalRotation(engine::LookRotation({0, 0, 1}));
    ExpectNear(spline.GetSegmentAt(0.0f).GetTangent(), {0, 0, 1});
    // Tilting a point tilts the normal.
    spline.ControlPoint(2).GetTransform().SetLocalRotation(engine::LookRotation({-1, 0, 0}, {0, 1, 1}));
    ExpectNear(spline.GetSegmentAt(1.0f).GetNormal(), glm::normalize(vec3(0, 1, 1)));
}

TEST_F(BezierSplineTest, NearestPointAndMoveAlong) {
    BezierSpline& spline = HalfCircle();
    // A ball a little off the tube at a third of its way in.
    const vec3 third = spline.GetPoint(1.0f / 3);
    float t = 0.0f;
    spline.FindNearestPointTo(third + vec3(0.2f, 0.3f, 0), t);
    EXPECT_NEAR(t, 1.0f / 3, 0.01f);

    t = 0.9f;
    for (int i = 0; i < 100; ++i) spline.MoveAlongSpline(t, 0.1f, 3);
    EXPECT_GT(t, 1.0f);
    ExpectNear(spline.MoveAlongSpline(t, 0.1f, 3), {0, 0, 5});
}

TEST_F(BezierSplineTest, InstantiateClonesThePointsAndTheirHandles) {
    BezierSpline& spline = HalfCircle();
    spline.ControlPoint(1).followingControlPointLocalPosition = {0, 1, 3};
    GameObject& copy = engine::Instantiate(spline.GetGameObject());
    copy.GetTransform().SetPosition({0, 0, 50});
    auto* cloned = copy.GetComponent<BezierSpline>();
    ASSERT_NE(cloned, nullptr);
    ASSERT_EQ(cloned->Count(), 3);
    EXPECT_EQ(cloned->ControlPoint(1).followingControlPointLocalPosition, vec3(0, 1, 3));
    ExpectNear(cloned->GetPoint(0.5f), spline.GetPoint(0.5f) + vec3(0, 0, 50));
}

TEST_F(BezierSplineTest, SplineWithoutPointsSaysSo) {
    auto& spline = GameObject::Create("empty tube").AddComponent<BezierSpline>();
    EXPECT_EQ(spline.Count(), 0);
    float t = 0.0f;
    try {
        spline.MoveAlongSpline(t, 1.0f);
        FAIL() << "no points";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(),
                     "The spline 'empty tube' has no control points; give its object children that carry a "
                     "BezierPoint.");
    }
    try {
        spline.ControlPoint(0);
        FAIL() << "no points";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "No control point at index 0 on the spline 'empty tube'; it has 0.");
    }
}

}  // namespace
