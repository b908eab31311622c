#pragma once
// Angle ranges and line intersection.

#include <glm/vec3.hpp>

namespace Utility::GeometryExtensions {

// `eulerAngles` brought into [0, 360): 370 -> 10, -10 -> 350, 720 -> 0,
// 359.5 -> 359.5. A value that would round up to 360 (a tiny negative angle)
// gives 0. NaN and infinities give NaN.
float Clamp0360(float eulerAngles);

// Whether `angleToCheck` lies on the shorter arc between `angle1` and
// `angle2` (degrees, any range); the bounds count as between. When the two
// bounds are half a turn apart both arcs count.
bool IsAngleBetween(float angleToCheck, float angle1, float angle2);

// Whether the line through linePoint1 along lineVec1 and the line through
// linePoint2 along lineVec2 meet. On true, `intersection` is the meeting
// point; on false (parallel, coincident or skew lines, or a zero direction)
// it is (0, 0, 0). The test allows for the float rounding of the inputs, so
// lines that meet are found in any orientation: the lines count as meeting
// when they pass within 1e-6 x (|linePoint1| + |linePoint2|) of each other,
// and as parallel when the sine of the angle between their directions is at
// most 1e-6. The meeting point is the point of the first line closest to the
// second.
bool LineLineIntersection(glm::vec3& intersection, glm::vec3 linePoint1, glm::vec3 lineVec1,
                          glm::vec3 linePoint2, glm::vec3 lineVec2);

}  // namespace Utility::GeometryExtensions
