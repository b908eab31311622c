#pragma once
// Block: the contract of every piece the ball can pass through. The ball
// drives its target block through the operations below, in the physics step
// and in its contact notifications (main thread only); each kind decides
// whether it takes over the ball's motion, when it lets the ball go and in
// which direction the ball leaves.
//
// A block's root object carries the Block component. Its colliders (the
// trigger volume the ball enters, solid faces it may touch) lie on the root or
// on children that a ColliderLinker links to the root.
//
// The templates (assets/prefabs/blocks) have their shapes centred on the root,
// at the height of the ball's centre, and their visuals raised half a unit
// above it. The levels stand block and ball roots at y = 0, so the ball's rays
// run 0.3 above the ground cells' colliders (whose tops are at y = -0.3) and
// never graze them. A block's position is where the ball's paths through it
// run. Rays find blocks by their colliders on the block layer "Block": the
// trigger volume of the pass-through kinds, the solid face of the reflectors,
// whose trigger volumes lie on "Ignore Raycast" so that the reflectors' own
// rays from the entering ball meet the face and not the volume around it. The
// trigger volumes are 3.5 x 1 x 3.5 in a 5-unit cell: the ball (radius 0.5) is
// handed over with its centre just inside the cell, and a ball released on a
// cell's edge does not yet touch the next cell's volume, so that block sees it
// enter.

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/haptics/haptic_type.h"

class Ball;
namespace engine {
class Transform;
}

class Block : public engine::Component {
public:
    // The ball has entered this block's trigger volume while heading for it.
    // `isBlockCaptureControl` true: the block moves the ball from now on and
    // the ball stops moving itself; false: the ball keeps its free motion.
    virtual void Enter(Ball& ball, bool& isBlockCaptureControl) = 0;
    // Called every physics step while the ball is inside this block.
    // `isEnded` true releases the ball: it takes its forward direction at that
    // moment as its new heading and looks for the next block.
    virtual void Execute(Ball& ball, bool& isEnded) = 0;
    // The ball's character controller has hit a collider of this block (the
    // ball's target).
    virtual void OnCollision(Ball& ball) = 0;
    // A physics contact between the ball and this block (its target) was reported.
    virtual void OnVisualCollision(Ball& ball) = 0;
    // For a ball arriving at `inputPosition` along `inputDirection`: where it
    // leaves this block and in which direction. Returns whether that could be
    // worked out. Changes no state (it may cast rays).
    virtual bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                           glm::vec3& outDirection) const = 0;

    // The Block on the scene object of `resolved` (a transform resolved
    // through ColliderLinker), or nullptr.
    static Block* Of(const engine::Transform* resolved);

    // "audioSource", "overrideHaptic", "overriderType".
    void Reflect(engine::FieldVisitor& v) override;

protected:
    Block() = default;

    // The block's sound and haptic pulse: the audio source's own clip as a
    // one-shot (when there is a source), then a pulse of `overriderType` if
    // `overrideHaptic` is set, else soft impact, owned by this block, also
    // rumbling game controllers, never falling back to plain vibration. An
    // error from the haptic call is written to the error log and goes no further.
    virtual void Feedback();
    // The block's look reacting to the ball: plays the BlockReaction on the
    // block's object, when it has one. Presentation only.
    void React();

    // Set in the editor; may be empty.
    engine::Ref<engine::AudioSource> audioSource;
    bool overrideHaptic = false;
    engine::HapticType overriderType = engine::HapticType::SoftImpact;
};
