#pragma once
// LevelLabel: shows the level being played ("LEVEL 3") in its text label.
// Before its first frame it writes `prefix` followed by the stored level
// number (PlayerData::CurrentLevel), which the level's start has already
// chosen; a restart loads a new scene and so a new label.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace UI {

class LevelLabel : public engine::Component {
    DEFLECT_COMPONENT(LevelLabel)
public:
    // Raises NullReferenceError when no label is set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> label;
    std::string prefix = "LEVEL ";
};

}  // namespace UI
