#pragma once
// BezierMover: a point that travels along a Bézier spline at `speed` world
// units per second, one step per Execute call (it has no update of its own;
// its curved block moves it in the physics step). What happens at the end of
// the spline follows `travelMode`; the end-of-path event fires once per
// arrival at the end, and only while moving forward: moving backwards never
// reports an end, and neither does a speed of 0 or below (MovingForward is then false).

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/spline/bezier_spline.h"

class BezierMover : public engine::Component {
    DEFLECT_COMPONENT(BezierMover)
public:
    enum class TravelMode {
        Once = 0,      // stop at the end
        Loop = 1,      // start again at the beginning
        PingPong = 2,  // reverse the direction of travel
    };
    enum class LookAtMode {
        None = 0,
        Forward = 1,          // face along the spline (with the spline's normal as up)
        SplineExtraData = 2,  // no effect here
    };

    // Set in the editor.
    engine::Ref<engine::BezierSpline> spline;
    TravelMode travelMode = TravelMode::Once;
    // World units per second along the spline; the curved block sets it at each entry.
    float speed = 5.0f;
    LookAtMode lookAt = LookAtMode::Forward;
    // Invoked when the mover reaches the end (listeners added in code).
    engine::Event<> onPathCompleted{"onPathCompleted"};

    const engine::Ref<engine::BezierSpline>& Spline() const noexcept { return spline; }
    // The place on the spline: 0 at the first control point, 1 at the last.
    float NormalizedT() const noexcept { return m_normalizedT; }
    void SetNormalizedT(float value) noexcept { m_normalizedT = value; }
    // True when (speed > 0) equals the direction of travel: the mover advances towards 1.
    bool MovingForward() const noexcept { return (speed > 0.0f) == isGoingForward; }

    // Puts the parameter at the spline point nearest to `position`; the
    // mover's transform stays where it is.
    void FindNormalizedT(const glm::vec3& position);
    // Moves one step of speed * deltaTime along the spline (and faces along
    // it when lookAt is Forward). False when it has just reached the end
    // while moving forward; true otherwise.
    bool Execute(float deltaTime);

    // "spline", "travelMode", "speed", "lookAt".
    void Reflect(engine::FieldVisitor& v) override;

private:
    // At the end while moving forward: applies the travel mode and fires the
    // end-of-path event once per arrival.
    void ReachEnd();

    float m_normalizedT = 0.0f;
    bool isGoingForward = true;
    bool onPathCompletedCalledAt1 = false;
};
