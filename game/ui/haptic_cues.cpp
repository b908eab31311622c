#include "game/ui/haptic_cues.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/haptics/haptics.h"
#include "engine/tween/tween_service.h"

namespace {

struct Pulse {
    float at;  // seconds after the cue
    engine::HapticType type;
};

constexpr Pulse kWin[] = {{0.0f, engine::HapticType::LightImpact},
                          {0.09f, engine::HapticType::LightImpact},
                          {0.2f, engine::HapticType::Success}};
constexpr Pulse kLose[] = {{0.0f, engine::HapticType::HeavyImpact}, {0.28f, engine::HapticType::SoftImpact}};

void PlayNow(engine::HapticType type, engine::Component& owner) {
    try {
        engine::Haptics::Play(type, {.fallbackToVibration = true, .rumbleController = true, .owner = &owner,
                                     .controllerId = -1});
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

template <std::size_t N>
void PlayPattern(const Pulse (&pattern)[N], engine::Component& owner) {
    PlayNow(pattern[0].type, owner);
    for (std::size_t i = 1; i < N; ++i) {
        const engine::HapticType type = pattern[i].type;
        engine::Component* who = &owner;
        engine::TweenService::Current()
            .To<float>([] { return 0.0f; }, [](float) {}, 1.0f, pattern[i].at)
            .SetLink(owner)
            .OnComplete([type, who] { PlayNow(type, *who); });
    }
}

}  // namespace

namespace HapticCues {

void Play(HapticCue cue, engine::Component& owner) {
    switch (cue) {
        case HapticCue::Drop:
        case HapticCue::PickUp: PlayNow(engine::HapticType::LightImpact, owner); break;
        case HapticCue::BlockHit: PlayNow(engine::HapticType::MediumImpact, owner); break;
        case HapticCue::Win: PlayPattern(kWin, owner); break;
        case HapticCue::Lose: PlayPattern(kLose, owner); break;
    }
}

}  // namespace HapticCues
