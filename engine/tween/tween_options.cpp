#include "engine/tween/tween_options.h"

namespace engine {

const char* ToString(LoopType type) { return type == LoopType::Yoyo ? "Yoyo" : "Restart"; }

const char* ToString(UpdateKind kind) { return kind == UpdateKind::Fixed ? "Fixed" : "Frame"; }

}  // namespace engine
