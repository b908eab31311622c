#include "engine/platform/engine_types.h"

#include "engine/spline/spline_types.h"

namespace engine {

void RegisterEngineTypes() { RegisterSplineTypes(); }

}  // namespace engine
