#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui_world.h"

namespace {

using engine::ImageFillMethod;
using engine::ImageFillOrigin;
using engine::Rect;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

// The shown part of a 200 x 100 image with its pivot at the lower-left corner.
TEST(Image, TheFillCutsTheRectangleFromItsOrigin) {
    struct Case {
        ImageFillMethod method;
        ImageFillOrigin origin;
        float amount;
        Rect shown;
    };
    const Case cases[] = {
        {ImageFillMethod::Horizontal, ImageFillOrigin::Start, 0.25f, {0, 0, 50, 100}},
        {ImageFillMethod::Horizontal, ImageFillOrigin::End, 0.25f, {150, 0, 50, 100}},
        {ImageFillMethod::Vertical, ImageFillOrigin::End, 0.5f, {0, 50, 200, 50}},
        {ImageFillMethod::Vertical, ImageFillOrigin::Start, 7.0f, {0, 0, 200, 100}},  // clamped to 1
    };
    UiWorld ui;
    auto& rect = ui.Make("Bar", Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}});
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        EXPECT_TRUE(RectNear(image.FilledLocalRect(), c.shown)) << c.amount;
    }
}

}  // namespace
