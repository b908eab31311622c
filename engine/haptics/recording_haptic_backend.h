#pragma once
// RecordingHapticBackend: plays nothing and records what it was asked; it can
// be told to fail, so that callers' error handling can be tested. It keeps
// the most recent kMaxRecords pulses.

#include <cstddef>
#include <string>

#include "engine/base/ring_buffer.h"
#include "engine/haptics/haptic_backend.h"

namespace engine {

class RecordingHapticBackend final : public HapticBackend {
public:
    static constexpr std::size_t kMaxRecords = 4096;

    struct Pulse {
        HapticType type;
        HapticOptions options;
        ObjectId owner = 0;  // the owner's id when it was asked (the Ref may be empty later)
    };

    void SetActive(bool active) override { active_ = active; }
    // Throws engine::Error with the failure message when one is set; a failed
    // pulse is counted, not recorded.
    void Play(HapticType type, const HapticOptions& options) override;

    // Every Play from now on fails with `message`; an empty message ends the failures.
    void SetFailure(std::string message) { failure_ = std::move(message); }

    bool Active() const noexcept { return active_; }
    // Oldest first; room for kMaxRecords is taken when the backend is made.
    const RingBuffer<Pulse>& Pulses() const noexcept { return pulses_; }
    int FailedCount() const noexcept { return failed_; }
    void Clear() { pulses_.clear(); }

private:
    bool active_ = false;
    RingBuffer<Pulse> pulses_{kMaxRecords};
    std::string failure_;
    int failed_ = 0;
};

}  // namespace engine
