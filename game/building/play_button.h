#pragma once
// PlayButton: shows its group only while the board is full during the
// Building phase, that is from the frame in which the last block is built
// until the phase changes. What a press on the button does is bound outside
// the code.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

class PlayButton : public engine::Component {
    DEFLECT_COMPONENT(PlayButton)
public:
    // Every frame: alpha 1, interactable and raycast-blocking when shown;
    // alpha 0, neither otherwise. Needs the game root and the group.
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> group;
};
