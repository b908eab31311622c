#pragma once
// BuildableItem: the placeable side of a block. It sits on the root object of
// every block the player can place, in three roles: the level's own block
// (which the build panel turns into an off-board template), the clone in the
// player's hand, and a block built on the board.
//
// Only PreferredPosition is scene data and survives cloning; the four run-time
// properties start empty (zero) on every clone until the Builder fills them.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Core {

class SnapPoint;

class BuildableItem : public engine::Component {
    DEFLECT_COMPONENT(BuildableItem)
public:
    // Sort key of the panel order, set in the level scene (ascending).
    int PreferredPosition = 0;

    // The snap point this block is built on; empty for templates and for the block in hand.
    const engine::Ref<SnapPoint>& BuiltPoint() const noexcept { return builtPoint_; }
    void SetBuiltPoint(engine::Ref<SnapPoint> point) noexcept { builtPoint_ = point; }

    // The template this block was cloned from; a template points to itself
    // once it has been selected in the panel.
    const engine::Ref<BuildableItem>& Original() const noexcept { return original_; }
    void SetOriginal(engine::Ref<BuildableItem> original) noexcept { original_ = original; }

    // On templates: the snap point on the cell where the level placed the block; empty on clones.
    const engine::Ref<SnapPoint>& PreferredSnapPoint() const noexcept { return preferredSnapPoint_; }
    void SetPreferredSnapPoint(engine::Ref<SnapPoint> point) noexcept { preferredSnapPoint_ = point; }

    // Offset from the block's origin to the centre of its cell at ground level.
    const glm::vec3& PositionInBlock() const noexcept { return positionInBlock_; }
    void SetPositionInBlock(const glm::vec3& offset) noexcept { positionInBlock_ = offset; }

    // "PreferredPosition" only.
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<SnapPoint> builtPoint_;
    engine::Ref<BuildableItem> original_;
    engine::Ref<SnapPoint> preferredSnapPoint_;
    glm::vec3 positionInBlock_{0.0f};
};

}  // namespace Core
