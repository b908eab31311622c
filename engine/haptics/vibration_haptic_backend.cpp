#include "engine/haptics/vibration_haptic_backend.h"

#include <emscripten.h>

namespace {

// clang-format off
// Browsers refuse (and complain on the console) before the player first
// touches the page; a pulse before then is skipped.
EM_JS(void, deflect_vibrate, (const int* pattern, int count), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    navigator.vibrate(steps);
});
// clang-format on

}  // namespace

namespace engine {

std::vector<int> VibrationHapticBackend::Pattern(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {8};
        case HapticType::Success: return {15, 70, 30};
        case HapticType::Warning: return {30, 90, 30};
        case HapticType::Failure: return {40, 60, 40, 60, 60};
        case HapticType::LightImpact: return {12};
        case HapticType::MediumImpact: return {22};
        case HapticType::HeavyImpact: return {40};
        case HapticType::RigidImpact: return {16};
        case HapticType::SoftImpact: return {30};
        case HapticType::None: return {};
    }
    return {};
}

void VibrationHapticBackend::SetActive(bool active) {
    if (!active) deflect_vibrate(nullptr, 0);
}

void VibrationHapticBackend::Play(HapticType type, const HapticOptions&) {
    std::vector<int> pattern = Pattern(type);
    if (pattern.empty()) return;
    // Not supported or refused is not an error: the pulse is only a nicety.
    deflect_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace engine
