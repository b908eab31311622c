#include "engine/platform/headless/headless_platform.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"

namespace engine {

void HeadlessPlatform::PumpEvents() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || &engine->GetPlatform() != this) return;
    input_.Pump(engine->Service<InputState>(), Time::UnscaledTime());
}

}  // namespace engine
