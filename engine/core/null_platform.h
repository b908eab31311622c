#pragma once
// NullPlatform: a machine with no screen, input or drawing. An engine on it
// runs no useful frames; it is there for tools and tests that need only the
// engine's services (the stored settings, the analytics client, the data
// folder) without a headless world around them.
//
//   engine::Engine engine(std::make_unique<engine::NullPlatform>());

#include "engine/core/platform.h"

namespace engine {

class NullPlatform final : public Platform {
public:
    glm::ivec2 ScreenSize() const override { return {0, 0}; }
};

}  // namespace engine
