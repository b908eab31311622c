#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"

namespace engine {
namespace {

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

bool IsPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

ALuint NewSource() {
    ALuint source = 0;
    alGenSources(1, &source);
    // Every sound plays at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context) : device_(device), context_(context) {
    for (int i = 0; i < kOneShotVoices; ++i) {
        ALuint source = NewSource();
        if (alGetError() != AL_NO_ERROR) break;  // fewer voices than asked: play with what there is
        voices_.push_back(source);
        voiceStarted_.push_back(0);
    }
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (ALuint v : voices_) alSourceStop(v);
    for (auto& [id, s] : ownSources_) alSourceStop(s);
    for (ALuint v : voices_) alDeleteSources(1, &v);
    for (auto& [id, s] : ownSources_) alDeleteSources(1, &s);
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

const char* OpenAlAudioBackend::DeviceName() const { return alcGetString(Device(device_), ALC_DEVICE_SPECIFIER); }

void OpenAlAudioBackend::SetListenerVolume(float volume) { alListenerf(AL_GAIN, volume); }

void OpenAlAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) {
        for (ALuint s : pausedSources_) alSourcePlay(s);
        pausedSources_.clear();
        return;
    }
    auto pause = [this](ALuint s) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourcePause(s);
            pausedSources_.push_back(s);
        }
    };
    for (ALuint v : voices_) pause(v);
    for (auto& [id, s] : ownSources_) pause(s);
}

unsigned OpenAlAudioBackend::Buffer(const AudioClip& clip) {
    if (!clip.HasSamples()) return 0;
    if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
    ReleaseGoneClips();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip.Samples();
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("The sound '" + clip.Name() + "' could not be handed to the audio device; it is not played.");
        return 0;
    }
    buffers_[clip.Id()] = buffer;
    return buffer;
}

void OpenAlAudioBackend::ReleaseGoneClips() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (Object::Find(it->first)) {
            ++it;
            continue;
        }
        auto detach = [&](ALuint source) {
            ALint bound = 0;
            alGetSourcei(source, AL_BUFFER, &bound);
            if (static_cast<ALuint>(bound) == it->second) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        };
        for (ALuint v : voices_) detach(v);
        for (auto& [id, s] : ownSources_) detach(s);
        alDeleteBuffers(1, &it->second);
        it = buffers_.erase(it);
    }
    // Own sources of AudioSources that are gone.
    for (auto it = ownSources_.begin(); it != ownSources_.end();) {
        if (Object::Find(it->first)) {
            ++it;
            continue;
        }
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        it = ownSources_.erase(it);
    }
}

void OpenAlAudioBackend::Start(unsigned source, const AudioRequest& request, unsigned buffer) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, request.volume);
    alSourcef(source, AL_PITCH, request.pitch);
    alSourcei(source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void OpenAlAudioBackend::Play(const AudioRequest& request) {
    if (!request.clip) return;
    unsigned buffer = Buffer(*request.clip);
    if (!buffer) return;
    auto it = ownSources_.find(request.source);
    if (it == ownSources_.end()) it = ownSources_.emplace(request.source, NewSource()).first;
    Start(it->second, request, buffer);
}

void OpenAlAudioBackend::PlayOneShot(const AudioRequest& request) {
    if (!request.clip || voices_.empty()) return;
    unsigned buffer = Buffer(*request.clip);
    if (!buffer) return;
    std::size_t pick = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!IsPlaying(voices_[i])) {
            pick = i;
            break;
        }
        if (voiceStarted_[i] < voiceStarted_[pick]) pick = i;
    }
    // With every voice busy, `pick` is the one that started first.
    voiceStarted_[pick] = ++starts_;
    Start(voices_[pick], request, buffer);
}

void OpenAlAudioBackend::Prepare(const AudioClip& clip) { Buffer(clip); }

void OpenAlAudioBackend::Stop(ObjectId source) {
    if (auto it = ownSources_.find(source); it != ownSources_.end()) alSourceStop(it->second);
}

bool OpenAlAudioBackend::AnyPlaying() const {
    for (ALuint v : voices_)
        if (IsPlaying(v)) return true;
    for (const auto& [id, s] : ownSources_)
        if (IsPlaying(s)) return true;
    return false;
}

bool InstallOpenAlAudio() {
    std::unique_ptr<OpenAlAudioBackend> backend = OpenAlAudioBackend::Open();
    if (!backend) {
        Log::Warning("No audio device could be opened; the game runs silent.");
        return false;
    }
    Log::Info(std::string("Sound plays through ") + (backend->DeviceName() ? backend->DeviceName() : "OpenAL"));
    AudioSystem::Current().SetBackend(std::move(backend));
    return true;
}

}  // namespace engine
