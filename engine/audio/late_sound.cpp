#include "engine/audio/late_sound.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_file.h"
#include "engine/core/objects.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"

namespace engine {

bool IsLateSoundStandIn(const std::string& bytes) noexcept {
    return bytes.compare(0, kLateSoundTag.size(), kLateSoundTag) == 0;
}

std::unique_ptr<AudioClip> LoadLateSoundStandIn(const std::string& path, const std::string& bytes) {
    const std::string length = bytes.substr(kLateSoundTag.size());
    char* end = nullptr;
    const double seconds = std::strtod(length.c_str(), &end);
    if (end == length.c_str() || !std::isfinite(seconds) || seconds < 0 || (*end && *end != '\n'))
        throw DataError(path, "", "a late sound's stand-in needs its length in seconds after '" + std::string(kLateSoundTag) + "'");
    return std::make_unique<AudioClip>(path, static_cast<float>(seconds));
}

void DeliverLateSound(const std::string& path, const std::string& bytes) {
    std::unique_ptr<AudioClip> sound = DecodeSound(path, bytes);
    {
        std::FILE* file = std::fopen(Project::Resolve(path).c_str(), "wb");
        const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if ((file && std::fclose(file) != 0) || !written)
            throw DataError(path, "", "the sound that arrived could not be written in place of its stand-in");
    }
    if (!Assets::IsLoaded(path)) return;
    auto* clip = dynamic_cast<AudioClip*>(&Assets::LoadObject(path));
    if (!clip || clip->HasSamples()) return;
    std::vector<std::int16_t> samples = sound->Samples();
    clip->SetSamples(std::move(samples), sound->Frequency(), sound->Channels());
    for (AudioSource* source : FindObjectsOfType<AudioSource>())
        if (source->Clip().Get() == clip && source->IsPlaying()) source->Play();
}

}  // namespace engine
