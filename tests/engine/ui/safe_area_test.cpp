#include <gtest/gtest.h>

#include "engine/ui/safe_area.h"
#include "ui_world.h"

namespace {

using engine::Rect;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

TEST(SafeArea, KeepsItsRectangleInsideTheInsetsAndFollowsThem) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec4 insets;  // left, bottom, right, top
        Rect safe;         // on the screen, pixels
    };
    const Case cases[] = {
        {"desktop", {1080, 1920}, {0, 0, 0, 0}, {0, 0, 1080, 1920}},
        {"notch and home bar", {1080, 2340}, {0, 63, 0, 132}, {0, 63, 1080, 2145}},
        {"landscape notch", {2340, 1080}, {132, 0, 40, 0}, {132, 0, 2168, 1080}},
        {"insets larger than the screen meet in the middle", {100, 100}, {0, 80, 0, 120}, {0, 40, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld ui(engine::HeadlessOptions{.screenSize = c.screen, .safeAreaInsets = c.insets});
        auto& area = ui.Make("Safe Area", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        area.GetGameObject().AddComponent<engine::SafeArea>();
        auto& corner = ui.Make("Corner", Placement{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}}, &area);
        ui.world.Step();
        EXPECT_TRUE(RectNear(area.ScreenRect(), c.safe));
        EXPECT_TRUE(RectNear(corner.ScreenRect(), Rect{c.safe.x + c.safe.width - 10 * ui.canvas->ScaleFactor(),
                                                       c.safe.y + c.safe.height - 10 * ui.canvas->ScaleFactor(),
                                                       10 * ui.canvas->ScaleFactor(), 10 * ui.canvas->ScaleFactor()}));
    }

    UiWorld ui;
    auto& area = ui.Make("Safe Area", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area.GetGameObject().AddComponent<engine::SafeArea>();
    ui.world.Step();
    ui.world.Platform().SetSafeAreaInsets({0, 100, 0, 200});  // the page's insets arrive late
    ui.world.Step();
    EXPECT_TRUE(RectNear(area.ScreenRect(), Rect{0, 100, 1080, 1620}));
}

}  // namespace
