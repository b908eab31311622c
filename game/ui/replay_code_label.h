#pragma once
// ReplayCodeLabel: shows the replay code of the play just won (the game
// root's ReplayCode) in its text label, under a caption; empty after a loss.
// It sits on the result screen and follows the code every frame it is shown.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace UI {

class ReplayCodeLabel : public engine::Component {
    DEFLECT_COMPONENT(ReplayCodeLabel)
public:
    static constexpr const char* kCaption = "REPLAY CODE";

    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> label;
    std::string shown_ = "-";  // never a label's text: the first Update always writes
};

}  // namespace UI
