#include "engine/haptics/haptic_settings.h"

#include <algorithm>

#include "engine/core/field_visitor.h"

namespace engine {
namespace {

HapticPulse Clamped(HapticPulse p) {
    if (!(p.strength >= 0.0f)) p.strength = 0.0f;
    p.strength = std::min(p.strength, 1.0f);
    p.milliseconds = std::clamp(p.milliseconds, 0, 1000);
    return p;
}

}  // namespace

void HapticPulse::Reflect(FieldVisitor& v) {
    v.Field("strength", strength);
    v.Field("milliseconds", milliseconds);
}

HapticPulse HapticPulses::Pulse(HapticType type) const {
    int i = static_cast<int>(type);
    if (i < 0 || i >= 9) return HapticPulse{0.0f, 0};
    return Clamped(pulses_[i]);
}

void HapticPulses::SetPulse(HapticType type, HapticPulse pulse) {
    int i = static_cast<int>(type);
    if (i >= 0 && i < 9) pulses_[i] = pulse;
}

void HapticPulses::Reflect(FieldVisitor& v) {
    for (int i = 0; i < 9; ++i) v.Field(ToString(static_cast<HapticType>(i)), pulses_[i]);
}

}  // namespace engine
