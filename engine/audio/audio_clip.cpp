#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/base/errors.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : Object(std::move(name)), length_(lengthSeconds) {
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f)
        throw NotSupportedError("Audio clip '" + Name() + "' needs a length of 0 seconds or more.");
}

namespace {

void CheckSamples(const std::string& name, const std::vector<std::int16_t>& samples, int frequency, int channels) {
    if (frequency <= 0 || (channels != 1 && channels != 2) || samples.size() % static_cast<std::size_t>(channels) != 0)
        throw NotSupportedError("Audio clip '" + name +
                                "' needs a positive frequency, 1 or 2 channels and whole frames of samples.");
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : Object(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
    CheckSamples(Name(), samples_, frequency, channels);
    length_ = static_cast<float>(static_cast<double>(samples_.size() / channels) / frequency);
}

void AudioClip::SetSamples(std::vector<std::int16_t> samples, int frequency, int channels) {
    if (HasSamples()) throw NotSupportedError("Audio clip '" + Name() + "' has its samples already.");
    CheckSamples(Name(), samples, frequency, channels);
    frequency_ = frequency;
    channels_ = channels;
    samples_ = std::move(samples);
    length_ = static_cast<float>(static_cast<double>(samples_.size() / channels) / frequency);
}

}  // namespace engine
