#pragma once
// A finger on the whole game, for tests that play it by hand: presses, drags
// and taps go through the headless platform's input, one frame at a time.

#include <glm/vec2.hpp>

#include "app/game_app.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/slide_in.h"

namespace e2e {

// A finger on a game started without the autoplayer.
class Finger {
public:
    explicit Finger(GameApp& app) : app_(app), screen_(*app.Headless()) {}

    // Frames until the current game root reaches `state` and, when `settled`,
    // nothing slides in any more (the build panel after a result screen, the
    // power slider); false after `maxFrames`.
    bool WaitFor(GameStates state, int maxFrames = 1200, bool settled = true) {
        for (int i = 0; i < maxFrames; ++i) {
            if (GameRoot* root = engine::FindObjectOfType<GameRoot>();
                root && root->CurrentState() == state && (!settled || !UI::SlideIn::AnyMoving()))
                return true;
            app_.Frame();
        }
        return false;
    }

    void Drag(glm::vec2 from, glm::vec2 to) {
        screen_.PointerDown(from);
        app_.Frame();
        for (int i = 1; i <= 4; ++i) {
            screen_.PointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            app_.Frame();
        }
        screen_.PointerUp(to);
        for (int i = 0; i < 6; ++i) app_.Frame();
    }

    void Tap(glm::vec2 at) {
        screen_.PointerDown(at);
        app_.Frame();
        screen_.PointerUp(at);
        app_.Frame();
    }

    static glm::vec2 OnScreen(const engine::Component& ui) {
        return static_cast<const engine::RectTransform&>(ui.GetTransform()).ScreenRect().Center();
    }
    static glm::vec2 OnScreen(const Core::SnapPoint& point) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(point.GetTransform().Position()));
    }

private:
    GameApp& app_;
    engine::HeadlessPlatform& screen_;
};

}  // namespace e2e
