#pragma once
// PressSound: the sound of an interface control. On the object that takes a
// press (a button, a panel entry, the power slider's input), it plays
// `pressClip` when the press lands and `releaseClip` when that press lets go,
// each as a one-shot of `source`, or of an AudioSource on its own object when
// `source` is empty. An unset clip, or no source at all, plays nothing.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class AudioSource;
}

namespace UI {

class PressSound : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    DEFLECT_COMPONENT(PressSound)
public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Play(const engine::Ref<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioClip> pressClip;
    engine::Ref<engine::AudioClip> releaseClip;
};

}  // namespace UI
