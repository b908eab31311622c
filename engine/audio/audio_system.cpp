#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/recording_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem(Engine&) : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem& AudioSystem::Current() { return Engine::Current().Service<AudioSystem>(); }

AudioSystem* AudioSystem::CurrentOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    if (volume_ != 1.0f) backend_->SetListenerVolume(volume_);
}

RecordingAudioBackend* AudioSystem::Recorder() noexcept { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioSystem::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetListenerVolume(volume_);
}

}  // namespace engine
