#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/base/errors.h"
#include "engine/spline/spline_curve.h"

namespace {

using engine::SplineControlPoint;
using engine::SplineCurve;
using glm::vec3;

// A point whose handles lie `reach` units back and forth along `forward`.
SplineControlPoint Point(vec3 position, vec3 forward, float reach, vec3 normal = {0, 1, 0}) {
    return {position, position - forward * reach, position + forward * reach, normal};
}

// A straight line from the origin to (10, 0, 0) with its handles at the
// thirds: parameter and arc length are proportional (speed 10 per unit of t).
SplineCurve StraightLine() {
    return SplineCurve({Point({0, 0, 0}, {1, 0, 0}, 10.0f / 3), Point({10, 0, 0}, {1, 0, 0}, 10.0f / 3)});
}

// Two segments bending from +x to +z to -x around the origin (radius 5),
// the usual 0.5523 handle reach of a circular arc.
SplineCurve HalfCircle() {
    const float reach = 5.0f * 0.5523f;
    return SplineCurve({Point({0, 0, -5}, {1, 0, 0}, reach), Point({5, 0, 0}, {0, 0, 1}, reach),
                        Point({0, 0, 5}, {-1, 0, 0}, reach)});
}

// The arc length between two parameters, measured finely.
float ArcLength(const SplineCurve& curve, float from, float to) {
    constexpr int kSteps = 4000;
    float length = 0.0f;
    vec3 previous = curve.GetPoint(from);
    for (int i = 1; i <= kSteps; ++i) {
        const vec3 p = curve.GetPoint(from + (to - from) * static_cast<float>(i) / kSteps);
        length += glm::distance(p, previous);
        previous = p;
    }
    return length;
}

void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplineCurve, SegmentAtSharesTheParameterEvenlyBetweenSegments) {
    const SplineCurve curve = HalfCircle();
    struct Case {
        float t;
        int index;
        float local;
    };
    for (const Case& c : {Case{0.0f, 0, 0.0f}, Case{0.25f, 0, 0.5f}, Case{0.5f, 1, 0.0f}, Case{1.0f, 1, 1.0f},
                          Case{1.3f, 1, 1.0f}, Case{-0.2f, 0, 0.0f}}) {
        const engine::SplineSegment segment = curve.GetSegmentAt(c.t);
        EXPECT_EQ(segment.Index(), c.index) << c.t;
        EXPECT_FLOAT_EQ(segment.LocalT(), c.local) << c.t;
    }
    ExpectNear(curve.GetPoint(0.5f), {5, 0, 0});
    ExpectNear(curve.GetPoint(1.0f), {0, 0, 5});
    ExpectNear(curve.GetPoint(2.0f), {0, 0, 5});  // no curve beyond the last point
}

TEST(SplineCurve, SegmentTangentAndNormal) {
    const SplineCurve curve = HalfCircle();
    const engine::SplineSegment middle = curve.GetSegmentAt(0.5f);
    ExpectNear(middle.GetTangent(), {0, 0, 1});
    ExpectNear(middle.GetNormal(), {0, 1, 0});

    // A tilted normal is made perpendicular to the tangent and unit length.
    const SplineCurve tilted({Point({0, 0, 0}, {1, 0, 0}, 3, {1, 1, 0}), Point({10, 0, 0}, {1, 0, 0}, 3, {1, 1, 0})});
    ExpectNear(tilted.GetSegmentAt(0.5f).GetNormal(), {0, 1, 0});

    // A normal along the curve gives world up instead.
    const SplineCurve vertical({Point({0, 0, 0}, {1, 0, 0}, 3, {1, 0, 0}), Point({10, 0, 0}, {1, 0, 0}, 3, {1, 0, 0})});
    ExpectNear(vertical.GetSegmentAt(0.3f).GetNormal(), {0, 1, 0});

    // Handles sitting on their points: no derivative at the ends, the tangent still points along the curve.
    const SplineCurve stalled({Point({0, 0, 0}, {1, 0, 0}, 0), Point({0, 0, 10}, {1, 0, 0}, 0)});
    ExpectNear(stalled.GetSegmentAt(0.0f).GetTangent(), {0, 0, 1});
    ExpectNear(stalled.GetSegmentAt(1.0f).GetTangent(), {0, 0, 1});
}

TEST(SplineCurve, NearestPointMatchesAFineSearch) {
    const SplineCurve curve = HalfCircle();
    for (const vec3 position : {vec3(4, 0, -4), vec3(6, 1, 0.5f), vec3(-1, 0, 7), vec3(-3, 0, -8), vec3(0, 0, 0.1f)}) {
        float bestT = 0.0f;
        float bestDistance = 1e9f;
        for (int i = 0; i <= 20000; ++i) {
            const float t = static_cast<float>(i) / 20000;
            const float d = glm::distance(curve.GetPoint(t), position);
            if (d < bestDistance) {
                bestDistance = d;
                bestT = t;
            }
        }
        float t = -1.0f;
        const vec3 found = curve.FindNearestPointTo(position, t, 100, 7, 0.025f);
        EXPECT_NEAR(t, bestT, 5e-4f) << position.x << "," << position.z;
        EXPECT_NEAR(glm::distance(found, position), bestDistance, 1e-3f);
        ExpectNear(found, curve.GetPoint(t));
    }
}

TEST(SplineCurve, MoveAlongCoversTheArcLength) {
    const SplineCurve line = StraightLine();
    float t = 0.0f;
    ExpectNear(line.MoveAlongSpline(t, 2.5f, 3), {2.5f, 0, 0});
    EXPECT_NEAR(t, 0.25f, 1e-5f);
    ExpectNear(line.MoveAlongSpline(t, -1.0f, 3), {1.5f, 0, 0});
    EXPECT_NEAR(t, 0.15f, 1e-5f);

    // Small steps along a curve, as a mover makes them each physics step.
    const SplineCurve curve = HalfCircle();
    t = 0.1f;
    for (int i = 0; i < 40; ++i) {
        const float before = t;
        curve.MoveAlongSpline(t, 0.1f, 3);
        EXPECT_NEAR(ArcLength(curve, before, t), 0.1f, 0.002f) << i;
    }
}

TEST(SplineCurve, MoveAlongGoesPastTheEndsWithThePointHeldThere) {
    const SplineCurve line = StraightLine();
    float t = 0.95f;
    ExpectNear(line.MoveAlongSpline(t, 1.0f, 3), {10, 0, 0});
    EXPECT_NEAR(t, 1.05f, 1e-4f);
    t = 0.05f;
    ExpectNear(line.MoveAlongSpline(t, -1.0f, 3), {0, 0, 0});
    EXPECT_LT(t, 0.0f);
}

TEST(SplineCurve, MoveAlongLeavesAPointWithoutDerivative) {
    // Handles on their points: the curve starts with zero speed.
    const SplineCurve stalled({Point({0, 0, 0}, {1, 0, 0}, 0), Point({0, 0, 10}, {1, 0, 0}, 0)});
    float t = 0.0f;
    const vec3 p = stalled.MoveAlongSpline(t, 0.1f, 3);
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 0.1f);
    EXPECT_GT(p.z, 0.02f);
    EXPECT_LT(p.z, 0.2f);

    // A segment of zero length (here the middle one) is crossed at once, not crept over.
    const SplineCurve collapsed({Point({0, 0, 0}, {1, 0, 0}, 1), Point({3, 0, 0}, {1, 0, 0}, 0),
                                 Point({3, 0, 0}, {1, 0, 0}, 0), Point({6, 0, 0}, {1, 0, 0}, 1)});
    t = 0.3f;
    int steps = 0;
    for (; steps < 100 && t < 0.7f; ++steps) collapsed.MoveAlongSpline(t, 0.1f, 3);
    EXPECT_LT(steps, 10);
}

TEST(SplineCurve, CountPointsAndEmptyCurves) {
    const SplineCurve curve = HalfCircle();
    EXPECT_EQ(curve.Count(), 3);
    ExpectNear(curve.Point(2).position, {0, 0, 5});
    try {
        curve.Point(3);
        FAIL() << "index 3 of 3 points";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "No control point at index 3; the spline has 3.");
    }

    const SplineCurve single({Point({1, 2, 3}, {1, 0, 0}, 1)});
    float t = 0.4f;
    ExpectNear(single.MoveAlongSpline(t, 5.0f), {1, 2, 3});
    ExpectNear(single.FindNearestPointTo({9, 9, 9}, t), {1, 2, 3});
    EXPECT_EQ(t, 0.0f);

    const SplineCurve empty;
    EXPECT_EQ(empty.Count(), 0);
    try {
        empty.GetPoint(0.5f);
        FAIL() << "an empty curve has no points";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "The spline has no control points; give it at least two.");
    }
}

}  // namespace
