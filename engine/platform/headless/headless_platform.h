#pragma once
// The headless platform: a virtual screen, no window, nothing drawn. Frames
// are driven by the caller with a fixed frame time.

#include "engine/core/platform.h"

namespace engine {

struct HeadlessOptions {
    glm::ivec2 screenSize{1080, 1920};
    // A phone-like density; the long-press movement threshold is measured with it.
    float dpi = 400.0f;
    bool isMobile = true;
    double frameTime = 1.0 / 60.0;
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(HeadlessOptions options = {}) : options_(options) {}

    glm::ivec2 ScreenSize() const override { return options_.screenSize; }
    float ScreenDpi() const override { return options_.dpi; }
    bool IsMobile() const override { return options_.isMobile; }
    bool Renders() const override { return false; }

    void SetScreenSize(glm::ivec2 size) { options_.screenSize = size; }
    const HeadlessOptions& Options() const noexcept { return options_; }

private:
    HeadlessOptions options_;
};

}  // namespace engine
