#pragma once
// AudioClip: a sound asset. It may carry its samples (16-bit PCM, channels
// interleaved) for a backend to play, or only its length, which is all the
// model needs to know how long a sound plays.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioClip : public Object {
public:
    // A clip of `lengthSeconds` without samples. Throws NotSupportedError for a
    // negative or non-finite length.
    AudioClip(std::string name, float lengthSeconds);
    // A clip of these samples. Throws NotSupportedError unless frequency > 0,
    // channels is 1 or 2 and the sample count is a multiple of channels.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);
    std::string_view TypeName() const override { return "AudioClip"; }

    float Length() const noexcept { return length_; }
    // Samples per second and channel; 0 for a clip without samples.
    int Frequency() const noexcept { return frequency_; }
    int Channels() const noexcept { return channels_; }
    bool HasSamples() const noexcept { return !samples_.empty(); }
    const std::vector<std::int16_t>& Samples() const noexcept { return samples_; }
    // Gives a clip made without samples (a sound that arrives after the start,
    // late_sound.h) its samples, once; its length becomes theirs. Throws
    // NotSupportedError for a clip that has samples already, or for samples
    // the second constructor would refuse.
    void SetSamples(std::vector<std::int16_t> samples, int frequency, int channels);

private:
    float length_ = 0.0f;
    int frequency_ = 0;
    int channels_ = 1;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
