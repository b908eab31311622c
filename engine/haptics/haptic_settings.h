#pragma once
// HapticSettings: how strong and how long each kind of haptic pulse is, a
// settings asset (assets/settings/haptics.asset):
//   {"type": "HapticSettings", "fields": {"LightImpact": {"strength": 0.3, "milliseconds": 20}, ...}}
// One entry per HapticType except None, which never plays. Strengths are
// 0..1 of the device's strongest rumble, lengths 0..1000 ms; values outside
// are clamped when read. A type the file leaves out keeps its default here.

#include "engine/data/asset.h"
#include "engine/haptics/haptic_type.h"

namespace engine {

struct HapticPulse {
    float strength = 0.5f;
    int milliseconds = 30;

    void Reflect(FieldVisitor& v);
};

// The pulse of every type (a plain value; the asset below carries one).
class HapticPulses {
public:
    // The pulse of a type, clamped; None gives a pulse of strength 0 and length 0.
    HapticPulse Pulse(HapticType type) const;
    void SetPulse(HapticType type, HapticPulse pulse);
    // One field per type, named as the type ("SoftImpact").
    void Reflect(FieldVisitor& v);

private:
    // Indexed by HapticType, None excluded.
    HapticPulse pulses_[9] = {{0.25f, 12}, {0.6f, 60}, {0.7f, 80}, {0.9f, 120}, {0.3f, 20},
                              {0.55f, 30}, {0.85f, 45}, {0.7f, 15}, {0.4f, 35}};
};

class HapticSettings : public SettingsAsset {
    DEFLECT_TYPE(HapticSettings)
public:
    static constexpr const char* kPath = "assets/settings/haptics.asset";

    HapticPulses pulses;

    void Reflect(FieldVisitor& v) override { pulses.Reflect(v); }
};

}  // namespace engine
