#pragma once
// Builder: puts blocks on snap points and takes them off again. It holds at
// most one block, the block in hand: a clone of a panel template that follows
// the pointer over the board and, when the touch ends, is built on the free
// snap point under the pointer or destroyed anywhere else.
//
// A block enters the hand when a panel entry is pressed (StartBuild) or when a
// long press on a built block picks it up. Both ray casts look at the layer
// "Input" only: the colliders of free snap points and the input colliders of
// built blocks (a (5, 2, 5) box on a child of each built block). The Builder
// does not look at the game phase: while it is enabled, pickups and drops
// work in every phase. A long press that went down on the interface (a
// control, or the open settings panel over the board) picks nothing up.

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class GestureRecognizer;
class Transform;
}  // namespace engine
class ColliderLinker;

namespace Core {

class BuildableItem;
class SnapPoint;

class Builder : public engine::Component {
    DEFLECT_COMPONENT(Builder)
public:
    // Puts a fresh clone of `blockTemplate` in hand (same world pose as the
    // template, no parent), with Original = the template and the template's
    // PositionInBlock. A block already in hand is only let go of: it is
    // neither built nor destroyed.
    void StartBuild(BuildableItem& blockTemplate);

    // Builds a fresh clone of `blockTemplate` straight on the free snap point
    // `at`, as a drop there would (same place, same input collider), and
    // raises BlockBuilt. For a board restored at level start. Returns the clone.
    BuildableItem& BuildOn(BuildableItem& blockTemplate, SnapPoint& at);

    // Raised after a block has been built on a snap point (its BuiltPoint is set).
    engine::Event<BuildableItem&>& BlockBuilt() noexcept { return blockBuilt_; }
    // Raised when a long press takes a built block off the board, while the
    // block still names the snap point it stood on (it is destroyed right after).
    engine::Event<BuildableItem&>& BlockPickedUp() noexcept { return blockPickedUp_; }

    // Raised when the touch carrying the block in hand ends over a free snap
    // point, right after the block is built there (a restored board's BuildOn
    // does not raise it).
    engine::Event<BuildableItem&>& BlockDropped() noexcept { return blockDropped_; }
    // Raised when the touch carrying the block in hand ends anywhere else,
    // just before the clone is destroyed (it is gone at the end of the frame).
    engine::Event<BuildableItem&>& BlockMissed() noexcept { return blockMissed_; }

    // Takes every built block off the board at once, as a long press on each
    // would take it (BlockPickedUp, its snap point free again from the next
    // frame, the block destroyed), but puts none in hand: BlockReturned is
    // raised for each first. Does nothing while a block is in hand. Returns
    // how many blocks it took off.
    int TakeAllOff();
    // Raised for each block TakeAllOff takes off, before BlockPickedUp.
    engine::Event<BuildableItem&>& BlockReturned() noexcept { return blockReturned_; }

    // The block in hand; empty when the hand is empty.
    const engine::Ref<BuildableItem>& Target() const noexcept { return target; }
    // The free snap point the block in hand was last moved onto, the one a
    // drop now would build on; empty when the pointer is anywhere else or
    // the hand is empty. Presentation reads it; the drop itself re-chooses.
    const engine::Ref<SnapPoint>& Candidate() const noexcept { return candidate_; }

    // Sets up the long-press pickup (once, before the first frame). Logs an
    // error when no physics layer is named "Input": nothing could be picked
    // or built then.
    void Start() override;
    // While a block is in hand: moves it with the pointer and drops it when the touch ends.
    void Update() override;

    // The name of the child that carries a built block's input collider.
    static constexpr const char* kInputColliderName = "Input Collider";

private:
    void OnLongPressUpdated(engine::GestureRecognizer& gesture);
    void TargetBuildingState();
    void Deconstruct(BuildableItem& built);
    void BuildTarget(BuildableItem& block, SnapPoint& at);
    engine::Task TurnOnSnapPoint(engine::Ref<SnapPoint> point, float time);
    engine::Task FreeNextFrame(engine::Ref<SnapPoint> point);
    ColliderLinker& CreateInputCollider(engine::Transform& forTarget);

    engine::Ref<BuildableItem> target;
    engine::Event<BuildableItem&> blockBuilt_;
    engine::Event<BuildableItem&> blockPickedUp_;
    engine::Event<BuildableItem&> blockDropped_;
    engine::Event<BuildableItem&> blockMissed_;
    engine::Event<BuildableItem&> blockReturned_;
    engine::Ref<SnapPoint> candidate_;
    // The snap point of a block just picked up, until TurnOnSnapPoint frees
    // it. A touch that ends before then puts the block back on it: the point
    // is still off, so no ray could find it as a candidate.
    engine::Ref<SnapPoint> freeing_;
};

}  // namespace Core
