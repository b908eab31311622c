#include "game/ui/press_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace UI {

void PressSound::OnPointerDown(engine::PointerEventData&) { Play(pressClip); }

void PressSound::OnPointerUp(engine::PointerEventData&) { Play(releaseClip); }

void PressSound::Play(const engine::Ref<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::AudioSource* player = source ? source.Get() : GetGameObject().GetComponent<engine::AudioSource>();
    if (player) player->PlayOneShot(clip);
}

void PressSound::Reflect(engine::FieldVisitor& v) {
    v.Field("source", source);
    v.Field("pressClip", pressClip);
    v.Field("releaseClip", releaseClip);
}

}  // namespace UI
