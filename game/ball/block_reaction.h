#pragma once
// BlockReaction: how a block shows that the ball has met it, beside the
// block's rules (which it never touches). The block calls Play() at the
// moment the ball meets it (Block::React); one curve over `seconds` then
// drives two things at once:
//   * a move of `target` by `kind`:
//       Dip     sinks by `amount` and springs back past its rest (a turn tile
//               taking the weight of the ball),
//       Squash  flattens by `amount` and stretches back (a reflector struck),
//       Pulse   swells by `amount` and settles (a tube, a hole's rim, the gates);
//   * the colour of each of `renderers`' own copy of its material
//     `materialIndex`, lit towards `flashColor` and back (`glowShape` picks a
//     quick flash that fades, or a swell that rises and falls).
// Then `particles` play (a puff, a spark) and `sound`'s clip plays as a
// one-shot, for the kinds whose block gives no feedback of its own.
//
// A Play while one runs starts the curve again from the rest values, so
// reactions never drift. Each piece is optional; an unset one is skipped.
// The curve runs as one frame tween linked to this component: the window
// stays awake while it runs and rests after it. Nothing is allocated per
// play once the component has started (the material copy is made in Start).

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

enum class BlockReactionKind { Dip = 0, Squash = 1, Pulse = 2 };
enum class BlockGlowShape { Flash = 0, Swell = 1 };

class BlockReaction : public engine::Component {
    DEFLECT_COMPONENT(BlockReaction)
public:
    void Play();
    // True while the curve runs.
    bool IsPlaying() const noexcept { return playing_; }

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

    // The curve's values at u in [0, 1] (0 and 1 at rest): the move's share
    // of `amount` and the colour's share of the way to `flashColor`.
    static float MoveCurve(BlockReactionKind kind, float u);
    static float GlowCurve(BlockGlowShape shape, float u);

private:
    void Apply(float u);

    BlockReactionKind kind = BlockReactionKind::Pulse;
    engine::Ref<engine::Transform> target;
    float amount = 0.15f;
    float seconds = 0.45f;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    int materialIndex = 0;
    glm::vec4 flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    BlockGlowShape glowShape = BlockGlowShape::Flash;
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::AudioSource> sound;

    bool playing_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::vec3 restScale_{1.0f};
    // One per renderer, sized in Start: the own material copies and their rest colours.
    std::vector<engine::Ref<engine::Material>> own_;
    std::vector<glm::vec4> restColors_;
};
