#include "engine/spline/spline_types.h"

#include "engine/data/type_registry.h"
#include "engine/spline/bezier_point.h"
#include "engine/spline/bezier_spline.h"

namespace engine {

void RegisterSplineTypes() {
    TypeRegistry::RegisterComponent<BezierSpline>();
    TypeRegistry::RegisterComponent<BezierPoint>();
}

}  // namespace engine
