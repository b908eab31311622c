#pragma once
// CameraMotion: the main camera's motion on top of wherever the framing put
// it (it never decides the framing itself). On the camera's object; in its
// LateUpdate it adds an offset to the framed position:
//   settle  when a level is started from the result screen (SettleNextLevel),
//           the camera begins `settleBack` of its distance to the board
//           further back and a little higher, and eases in over
//           `settleSeconds`; the first press of the pointer ends it at once,
//           so the board never moves under a finger;
//   follow  while the ball rolls (the Game phase) it drifts `followShare` of
//           the ball's distance from the board's centre (the ground point the
//           framed camera looks at) towards the ball and leans in by
//           `followZoom` of its distance, smoothed, so the board never leaves
//           the picture; after the play it holds still;
//   punch   Punch() (the win) pushes in by `punchShare` and back over
//           `punchSeconds`.
// The framed position is read every frame: when anything else has moved the
// camera since this component last placed it, that new position is the
// framing from then on. The settle and the punch run as frame tweens (the
// window stays awake while they run); a resting Building screen does not
// move. Nothing is allocated per frame.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

class GameRoot;

class CameraMotion : public engine::Component {
    DEFLECT_COMPONENT(CameraMotion)
public:
    void Punch();
    // The next CameraMotion to start (the next level's camera) settles in.
    static void SettleNextLevel() noexcept { settleNext_ = true; }
    // The offset added this frame, in world units.
    const glm::vec3& Offset() const noexcept { return offset_; }

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    float settleSeconds = 0.9f;
    float settleBack = 0.14f;
    float followShare = 0.08f;
    float followZoom = 0.05f;
    float followRate = 2.5f;  // per second
    float punchSeconds = 0.35f;
    float punchShare = 0.06f;

    engine::Ref<GameRoot> root_;
    bool placed_ = false;
    glm::vec3 framed_{0.0f};
    glm::vec3 applied_{0.0f};
    glm::vec3 follow_{0.0f};
    glm::vec3 offset_{0.0f};
    float settle_ = 0.0f;  // 1 at the start, 0 when settled
    float punch_ = 0.0f;
    engine::Tween settleTween_;
    static inline bool settleNext_ = false;
};
