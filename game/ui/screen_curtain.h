#pragma once
// ScreenCurtain: what stands between the screens of the game. On its own
// canvas above every other, it covers the screen from the game's first frame
// with the game's name (the splash) and lifts, fading out, once the first
// level is on screen and the splash has stood `splashSeconds`. Between two
// levels it closes again (the name hidden) before the next level is loaded,
// and lifts once that level is on screen: the result screen fades into the
// next level instead of cutting to it.
//
// It is only a picture: it never takes a touch (its group blocks no
// raycasts), so nothing waits for it. It lives across scene loads: the one
// made first stays, a later one (each Loading scene brings one) removes
// itself. Its tweens run only while it moves; a shown level leaves nothing of
// it running.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
}

namespace UI {

class ScreenCurtain : public engine::Component {
    DEFLECT_COMPONENT(ScreenCurtain)
public:
    // How long the name stands at the start before it may lift, in seconds.
    float splashSeconds = 0.45f;
    float liftSeconds = 0.35f;
    float closeSeconds = 0.22f;

    // The curtain of the running game; none before the first Loading scene.
    static ScreenCurtain* Current() noexcept { return current_.Get(); }

    // Closes over the screen, then calls `then` (the next scene's load).
    // Returns false when it cannot (then the caller goes on at once); a close
    // already under way takes no second `then` and returns true.
    bool CloseThen(std::function<void()> then);

    // True from a close between two levels until it has lifted off the next.
    bool BetweenLevels() const noexcept { return betweenLevels_; }
    // True while it covers any of the screen (closing, closed or lifting).
    bool IsCovering() const noexcept;
    // Its opacity: 1 closed, 0 clear.
    float Opacity() const noexcept;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    enum class Phase { Clear, Closing, Closed, Lifting };
    void Lift(float after);

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::CanvasGroup> title;

    Phase phase_ = Phase::Closed;
    double closedAt_ = 0;
    bool betweenLevels_ = false;
    engine::Tween motion_;
    static inline engine::Ref<ScreenCurtain> current_;
};

}  // namespace UI
