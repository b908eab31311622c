#pragma once
// AmbientMotion: a touch of life in a location (glints drifting on the
// water, butterflies bobbing over the grass) that moves only while the ball
// rolls, so that a screen at rest stays still and the window can sleep.
//
// While the game root is in its Game phase the object swings about where it
// stood: its local position is rest + Sway × sin(2π t / Period), and with
// Pulse > 0 its renderer's own copy of its material fades in and out
// (alpha × (1 + Pulse × sin(2π t / Period + π/2))). Out of that phase the
// swing fades out over FadeSeconds and the object ends exactly where it
// began; from then on it changes nothing. It allocates nothing per frame.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
}
class GameRoot;

class AmbientMotion : public engine::Component {
    DEFLECT_COMPONENT(AmbientMotion)
public:
    glm::vec3 Sway{0.0f};
    float Period = 3.0f;
    float Pulse = 0.0f;
    float FadeSeconds = 0.5f;

    void Start() override;
    void Update() override;
    // One frame of `dt` seconds with the ball rolling or not (Update passes
    // the game root's phase).
    void Advance(float dt, bool rolling);
    // 0 at rest, 1 in full swing.
    float Weight() const noexcept { return weight_; }

    // "Sway", "Period", "Pulse", "FadeSeconds".
    void Reflect(engine::FieldVisitor& v) override;

private:
    glm::vec3 rest_{0.0f};
    float weight_ = 0.0f;
    float time_ = 0.0f;
    engine::Ref<GameRoot> root_;  // the main scene's, found before the first frame
    engine::Ref<engine::Material> material_;
    glm::vec4 colour_{1.0f};
};
