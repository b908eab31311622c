#pragma once
// ConfettiBurst: a screen-space burst of confetti over the interface. On a
// stretched RectTransform (usually the whole screen, drawn where it sits in
// its canvas's order, so above whatever comes before it: the result screen's
// dim). Burst() fires `count` pieces from two cannons at the lower corners,
// up and inwards; they fall under `gravity` with air drag, tumble (turning
// and flipping) and fade out over the last third of `seconds`.
//
// The pieces are made once, in Start, as inactive children (Image with
// `sprite`, tinted from `colors`), and only moved afterwards: a burst
// allocates nothing of its own. It runs as one frame tween linked to this
// component, so the window stays awake while it runs; at its end every piece
// is inactive again. A Burst during a burst starts over. Emission is
// reproducible: each Burst restarts the burst's own random sequence from
// `randomSeed` (the shared random source is never touched).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace UI {

class ConfettiBurst : public engine::Component {
    DEFLECT_COMPONENT(ConfettiBurst)
public:
    void Burst();
    // Pieces on the screen now.
    int LivePieces() const noexcept { return live_; }
    // The pieces (made in Start), in their children's order.
    int PieceCount() const noexcept { return static_cast<int>(pieces_.size()); }

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    struct Piece {
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float spin = 0.0f, angle = 0.0f, flip = 0.0f, flipRate = 0.0f, delay = 0.0f;
        glm::vec4 color{1.0f};
    };
    void Step(float t);
    float Unit();

    int count = 240;
    float seconds = 3.0f;
    float gravity = 1900.0f;  // canvas units per second squared
    float speed = 3700.0f;
    glm::vec2 pieceSize{26.0f, 16.0f};
    engine::Ref<engine::Sprite> sprite;
    std::vector<glm::vec4> colors;
    int randomSeed = 5;

    std::vector<Piece> pieces_;
    float lastT_ = 0.0f;
    int live_ = 0;
    std::uint64_t rng_ = 0;
};

}  // namespace UI
