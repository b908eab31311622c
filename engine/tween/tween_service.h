#pragma once
// TweenService: the engine's tween manager, made on first use. It advances
// the manager from the engine's frame hooks: fixed-update tweens in every
// fixed step after the components' FixedUpdate (by the fixed delta time),
// frame tweens in every frame after Update and the task continuations (by
// the frame's scaled delta time). It goes with its engine, after the scenes.
//
// Shortcuts for particular targets build on it the way TransformTweens does:
// a To over the target's property, linked to the target's owner. The canvas
// group fade (alpha) and material float properties belong with the UI and
// render modules and are made there in that shape.

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class TweenService final : public EngineService {
public:
    explicit TweenService(Engine& engine);

    TweenManager& Manager() noexcept { return manager_; }

    // The current engine's tween manager. Raises NotSupportedError when no engine runs.
    static TweenManager& Current();

private:
    TweenManager manager_;
};

}  // namespace engine
