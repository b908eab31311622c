#pragma once
// The kinds of haptic pulse, in the order that stored data uses (0 to 9).

namespace engine {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// The member's name ("SoftImpact").
const char* ToString(HapticType type);

}  // namespace engine
