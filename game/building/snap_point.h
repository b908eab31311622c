#pragma once
// SnapPoint: the marker of one ground cell on which one block can be built.
// A snap point is free while its scene object is active; building a block on
// it deactivates the object, picking the block up activates it again. Its
// collider on the layer "Input" is how the Builder finds it under the pointer.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class GOActivator;

namespace Core {

class SnapPoint : public engine::Component {
    DEFLECT_COMPONENT(SnapPoint)
public:
    // Ties the cell's object `ground` to this snap point: adds it to the
    // activator's targets (which from then on switch it as this snap point is
    // shown and hidden), hides it at once, and sets BlockPosition. Called once,
    // by the level preparation. Raises NullReferenceError when the template
    // has no activator.
    void Init(engine::GameObject& ground, const glm::vec3& blockPosition);

    // The cell's centre at ground level, (cell x, 0, cell z); zero before Init.
    const glm::vec3& BlockPosition() const noexcept { return blockPosition_; }

    // True while no block is built on it (its object is active).
    bool IsFree() const;

    // "goActivator".
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<GOActivator> goActivator;
    glm::vec3 blockPosition_{0.0f};
};

}  // namespace Core
