#include "game/ball/bezier_mover.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace {

constexpr int kNearestAccuracy = 100;
constexpr int kNearestSecondPassIterations = 7;
constexpr float kNearestSecondPassExtent = 0.025f;
constexpr int kMoveAccuracy = 3;

}  // namespace

void BezierMover::FindNormalizedT(const glm::vec3& position) {
    spline->FindNearestPointTo(position, m_normalizedT, kNearestAccuracy, kNearestSecondPassIterations,
                               kNearestSecondPassExtent);
}

bool BezierMover::Execute(float deltaTime) {
    const engine::BezierSpline& path = *spline;
    const float signedSpeed = isGoingForward ? speed : -speed;
    GetTransform().SetPosition(path.MoveAlongSpline(m_normalizedT, signedSpeed * deltaTime, kMoveAccuracy));
    const bool forward = MovingForward();
    if (lookAt == LookAtMode::Forward) {
        const engine::SplineSegment segment = path.GetSegmentAt(m_normalizedT);
        const glm::vec3 tangent = segment.GetTangent();
        GetTransform().SetRotation(engine::LookRotation(forward ? tangent : -tangent, segment.GetNormal()));
    }
    if (!forward) return true;
    if (m_normalizedT < 1.0f) {
        onPathCompletedCalledAt1 = false;
        return true;
    }
    ReachEnd();
    return false;
}

void BezierMover::ReachEnd() {
    switch (travelMode) {
        case TravelMode::Once: m_normalizedT = 1.0f; break;
        case TravelMode::Loop: m_normalizedT -= 1.0f; break;
        case TravelMode::PingPong:
            isGoingForward = !isGoingForward;
            m_normalizedT = 2.0f - m_normalizedT;
            break;
    }
    if (!onPathCompletedCalledAt1) {
        onPathCompletedCalledAt1 = true;
        onPathCompleted.Invoke();
    }
}

void BezierMover::Reflect(engine::FieldVisitor& v) {
    v.Field("spline", spline);
    v.Field("travelMode", travelMode);
    v.Field("speed", speed);
    v.Field("lookAt", lookAt);
}
