#include "engine/tasks/task_clock.h"

namespace engine {

const char* ToString(TimeKind kind) { return kind == TimeKind::Scaled ? "Scaled" : "Unscaled"; }

}  // namespace engine
