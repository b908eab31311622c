#pragma once
// BallView: the ball's look, beside its motion (which it never touches).
//   * Rolling: every frame in which the ball has moved, `mesh` turns about
//     the horizontal axis across its motion by the distance over `radius`,
//     in world space, so its pattern rolls the way the ball goes whatever its
//     heading; a ball at rest changes nothing (the window may rest).
//   * Swallow(): the ball shrinks into a hole as it falls (`swallowSeconds`).
//   * Deflate(): at the exit limit the ball greys (`deflatedColor`), sags flat
//     and wobbles as it slows, and `deflateSound`'s clip plays once.
// Both are one frame tween each, linked to this component; the material
// change is made on the renderer's own copy, prepared in Start, so playing
// them allocates nothing of its own.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

class BallView : public engine::Component {
    DEFLECT_COMPONENT(BallView)
public:
    void Swallow();
    void Deflate();

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::MeshRenderer> renderer;
    float radius = 0.5f;
    float swallowSeconds = 0.55f;
    float deflateSeconds = 0.5f;
    glm::vec4 deflatedColor{0.55f, 0.55f, 0.58f, 1.0f};
    engine::Ref<engine::AudioSource> deflateSound;

    glm::vec3 lastPosition_{0.0f};
    glm::quat spin_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
    glm::vec4 restColor_{1.0f};
};
