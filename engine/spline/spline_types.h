#pragma once
// Registers the spline's component types (BezierSpline, BezierPoint) with the
// type registry, so that scene and prefab files can name them and
// Instantiate can clone them. Call once at start-up; repeating it is harmless.

namespace engine {

void RegisterSplineTypes();

}  // namespace engine
