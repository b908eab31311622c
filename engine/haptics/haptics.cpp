#include "engine/haptics/haptics.h"

#include "engine/core/engine.h"
#include "engine/haptics/recording_haptic_backend.h"

namespace engine {
namespace {

// The per-engine state behind the facade.
class HapticsService final : public EngineService {
public:
    explicit HapticsService(Engine&) : backend(std::make_unique<RecordingHapticBackend>()) {}
    std::unique_ptr<HapticBackend> backend;
    bool active = false;
};

HapticsService& State() { return Engine::Current().Service<HapticsService>(); }

}  // namespace

bool Haptics::IsActive() { return State().active; }

void Haptics::SetActive(bool active) {
    HapticsService& s = State();
    s.active = active;
    s.backend->SetActive(active);
}

bool Haptics::Play(HapticType type, const HapticOptions& options) {
    HapticsService& s = State();
    if (!s.active || type == HapticType::None) return false;
    s.backend->Play(type, options);
    return true;
}

HapticBackend& Haptics::Backend() { return *State().backend; }

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    HapticsService& s = State();
    s.backend = backend ? std::move(backend) : std::make_unique<RecordingHapticBackend>();
    s.backend->SetActive(s.active);
}

RecordingHapticBackend* Haptics::Recorder() { return dynamic_cast<RecordingHapticBackend*>(State().backend.get()); }

}  // namespace engine
