#include "engine/tween/tween_service.h"

#include "engine/core/time.h"

namespace engine {

TweenService::TweenService(Engine& engine) {
    // The hooks die with the engine, which clears them before its services.
    engine.AddHook(FrameHook::FixedStep, hook_order::kFixedTweens, "fixed tweens",
                   [this] { manager_.Update(Time::FixedDeltaTime(), UpdateKind::Fixed); });
    engine.AddHook(FrameHook::Update, hook_order::kFrameTweens, "frame tweens",
                   [this] { manager_.Update(Time::DeltaTime(), UpdateKind::Frame); });
}

TweenManager& TweenService::Current() { return Engine::Current().Service<TweenService>().Manager(); }

}  // namespace engine
