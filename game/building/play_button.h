#pragma once
// PlayButton: shows its group only while the board is full during the
// Building phase. It decides at the end of each frame's update stage, after
// the Building phase's own test of the board, so a frame in which the last
// block fired Built (and the power slider came up) never draws it. What a
// press on the button does is bound outside the code.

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
    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> group;
};
