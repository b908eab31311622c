#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_world.h"

namespace {

using engine::Rect;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

struct ScaleCase {
    glm::ivec2 screen;
    float match;
    float scale;
};

// Reference 1080 x 1920; the canvas always covers the screen, in canvas units.
TEST(Canvas, ScalesWithTheScreenByWidthHeightOrABlend) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{1440, 2560}, 1.0f, 4.0f / 3.0f},
        {{1080, 2400}, 0.0f, 1.0f},   // a taller phone matched by width
        {{1080, 2400}, 1.0f, 1.25f},  // ... and by height
        {{1080, 2400}, 0.5f, 1.118034f},
    };
    for (const ScaleCase& c : cases) {
        UiWorld ui(engine::HeadlessOptions{.screenSize = c.screen});
        ui.canvas->SetMatchWidthOrHeight(c.match);
        ui.world.Step();
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-5);
        EXPECT_TRUE(RectNear(ui.CanvasRect().ScreenRect(), Rect{0, 0, float(c.screen.x), float(c.screen.y)}));
        glm::vec2 size = ui.CanvasRect().Size();
        EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-2);
        EXPECT_NEAR(size.y * c.scale, c.screen.y, 1e-2);
    }
}

TEST(Canvas, ElementsFollowAScreenSizeChangeAtTheNextFrame) {
    UiWorld ui;
    // 200 x 100 in the top-right corner, 20 units in; and a bar stretched along the bottom.
    auto& badge = ui.Make("Badge", Placement{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
    auto& bar = ui.Make("Bar", Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}});
    ui.world.Step();
    EXPECT_TRUE(RectNear(badge.ScreenRect(), Rect{860, 1800, 200, 100}));
    EXPECT_TRUE(RectNear(bar.ScreenRect(), Rect{0, 0, 1080, 150}));

    ui.world.Platform().SetScreenSize({540, 960});  // half the size: scale 0.5
    ui.world.Step();
    EXPECT_TRUE(RectNear(badge.ScreenRect(), Rect{430, 900, 100, 50}));
    EXPECT_TRUE(RectNear(bar.ScreenRect(), Rect{0, 0, 540, 75}));
    // World position is the pivot's screen position in pixels.
    EXPECT_EQ(glm::vec2(badge.Position()), glm::vec2(530, 950));

    ui.canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    ui.canvas->SetConstantScaleFactor(2);
    ui.world.Step();
    EXPECT_TRUE(RectNear(badge.ScreenRect(), Rect{100, 720, 400, 200}));
}

TEST(Canvas, WithoutARectTransformItComplains) {
    engine::HeadlessWorld world;
    world.CreateScene();
    engine::GameObject::Create("Plain").AddComponent<engine::Canvas>();
    EXPECT_TRUE(world.Log().Contains(
        "The Canvas on 'Plain' needs a RectTransform; create its object with std::make_unique<RectTransform>()."));
    world.Step();  // and the UI update leaves it alone
}

}  // namespace
