#include "engine/platform/frame_rest.h"

#include "engine/input/gesture_system.h"
#include "engine/render/render_system.h"
#include "engine/tasks/task_service.h"
#include "engine/tween/tween_service.h"

namespace engine {

bool EngineHasWork(Engine& engine) {
    if (engine.HasPendingSceneOps()) return true;
    if (auto* tweens = engine.FindService<TweenService>(); tweens && tweens->Manager().ActiveCount() > 0) return true;
    if (auto* tasks = engine.FindService<TaskService>(); tasks && tasks->Scheduler().TimedWaitCount() > 0) return true;
    if (auto* render = engine.FindService<RenderSystem>(); render && render->IsAnimating()) return true;
    // A press held still becomes a long press only as time passes.
    if (auto* gestures = engine.FindService<GestureSystem>(); gestures && gestures->AwaitsTime()) return true;
    return false;
}

}  // namespace engine
