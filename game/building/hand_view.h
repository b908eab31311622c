#pragma once
// HandView: how the block in hand looks and sounds. It reads the Builder and
// changes nothing of its rules: where the Builder would build the block (a
// free snap point under the finger), the block sits on that cell and the
// cell's marker lights up; anywhere else the block is drawn lifted on the
// finger's ray (so it stays under the finger on screen) and see-through, for
// a drop there does not keep it.
//
// Events of the Builder, each with a sound of `audioSource` and a light pulse:
//   a long press picks a block up   pickupClip
//   a drop builds the block         dropClip, and the block's meshes (those on
//                                   objects without a collider) settle with a squash
//   the board is reset              missClip once, every block's copy flies back
//   a drop misses                   missClip, and a see-through copy of the
//                                   block's meshes flies back to its panel
//                                   entry and fades (the clone itself is
//                                   destroyed by the Builder as always)
// Unset clips or source play nothing. Work happens at these events and when
// a new block comes into the hand; the frames in between allocate nothing.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace Core {

class Builder;
class BuildableItem;
class SnapPoint;

class HandView : public engine::Component {
    DEFLECT_COMPONENT(HandView)
public:
    // Height above the ground of a block in hand that is over no free cell.
    float liftHeight = 1.2f;
    // Its materials' alpha, as a share of their own.
    float liftedAlpha = 0.5f;
    // The colour a free snap point's marker takes while a drop would build there.
    glm::vec4 highlightColor{1.0f, 0.86f, 0.3f, 0.85f};
    // Seconds the copy of a missed block takes to fly back and fade.
    float flyBackDuration = 0.35f;
    // Seconds of the squash a dropped block settles with.
    float settleDuration = 0.22f;
    // The loudness of its sounds, as a share of the clips' own: they come
    // together with the panel's press sound and the blocks' own.
    float volume = 0.5f;

    // The highlighted snap point: the Builder's candidate as of this frame's LateUpdate.
    const engine::Ref<SnapPoint>& Highlighted() const noexcept { return highlighted_; }
    // The copy of the last missed block on its way back; empty once it has gone.
    const engine::Ref<engine::GameObject>& FlyingBack() const noexcept { return flyingBack_; }
    // Where the missed block flies to: the pointer ray through its panel entry
    // at liftHeight; false when no entry of the panel offers its template.
    bool FlyBackTarget(const BuildableItem& block, glm::vec3& target) const;

    // Finds the Builder and listens to it.
    void Start() override;
    // Presents the block in hand and the candidate.
    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    struct Look {
        engine::Ref<engine::Material> material;
        glm::vec4 color{1.0f};
        engine::BlendMode blend = engine::BlendMode::Opaque;
    };

    void OnPickedUp(BuildableItem& block);
    void OnDropped(BuildableItem& block);
    void OnMissed(BuildableItem& block);
    void OnReturned(BuildableItem& block);
    void FlyBack(BuildableItem& block, const glm::vec3& start);
    void Take(BuildableItem* block);
    void SetSeeThrough(bool seeThrough);
    void Highlight(SnapPoint* point);
    void Play(const engine::Ref<engine::AudioClip>& clip);
    bool LiftedPosition(const glm::vec2& screenPoint, glm::vec3& position) const;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> pickupClip;
    engine::Ref<engine::AudioClip> dropClip;
    engine::Ref<engine::AudioClip> missClip;

    engine::Ref<Builder> builder_;
    engine::Subscription pickedUp_, dropped_, missed_, returned_;
    engine::Ref<BuildableItem> held_;
    std::vector<Look> heldLooks_;
    bool seeThrough_ = false;
    engine::Ref<SnapPoint> highlighted_;
    Look highlightedLook_;
    engine::Ref<engine::GameObject> flyingBack_;
    // A reset's blocks in this frame: one sound for all, no pick-up sound.
    bool returning_ = false;
};

}  // namespace Core
