#pragma once
// Angle units shared by the helpers.

namespace Utility {

// Degrees to radians, in single precision, as every degree-taking helper
// converts: radians = degrees * kDegreesToRadians.
inline constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace Utility
