#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "ui_world.h"

namespace {

using engine::Rect;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

struct RectCase {
    const char* name;
    Placement placement;
    Rect screen;
};

// Inside a 600 x 400 panel whose lower-left corner is at (100, 200) on a 1080 x 1920 screen.
TEST(RectTransform, AnchorsAndPivotsGiveTheScreenRect) {
    const RectCase cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {300, 350, 200, 100}},
        {"top-right corner, inset", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {590, 530, 100, 50}},
        {"bottom-left, pivot at centre", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {20, 10}}, {120, 235, 20, 10}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}}, {150, 220, 500, 360}},
        {"stretched, off-centre pivot", {{0, 0}, {1, 1}, {0, 1}, {10, -10}, {-100, -40}}, {110, 230, 500, 360}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 15}, {0, 50}}, {100, 215, 600, 50}},
        {"left half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {100, 200, 300, 400}},
    };
    UiWorld ui;
    auto& panel = ui.Make("Panel", Placement{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {600, 400}});
    for (const RectCase& c : cases) {
        auto& rect = ui.Make(c.name, c.placement, &panel);
        EXPECT_TRUE(RectNear(rect.ScreenRect(), c.screen)) << c.name;
    }
    // The same holds after the frame's layout pass.
    ui.world.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& rect = static_cast<engine::RectTransform&>(panel.GetChild(static_cast<int>(i)));
        EXPECT_TRUE(RectNear(rect.ScreenRect(), cases[i].screen)) << cases[i].name;
    }
}

TEST(RectTransform, AMoveThroughTheTransformBecomesItsAnchoredPosition) {
    UiWorld ui;
    auto& panel = ui.Make("Panel", Placement{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {600, 400}});
    auto& knob = ui.Make("Knob", Placement{{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 40}}, &panel);
    EXPECT_EQ(glm::vec2(knob.Position()), glm::vec2(700, 600));

    knob.SetPosition({650, 580, 0});  // as a tween would
    EXPECT_EQ(knob.AnchoredPosition(), glm::vec2(-50, -20));
    // Resizing the panel keeps the knob where it is relative to the panel's top-right corner.
    panel.SetSizeDelta({800, 500});
    EXPECT_EQ(glm::vec2(knob.Position()), glm::vec2(850, 680));
    ui.world.Step();
    EXPECT_EQ(glm::vec2(knob.Position()), glm::vec2(850, 680));
}

TEST(RectTransform, ReparentingKeepsLayoutValuesOrTheWorldPosition) {
    UiWorld ui;
    auto& left = ui.Make("Left", Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500}});
    auto& right = ui.Make("Right", Placement{{0, 0}, {0, 0}, {0, 0}, {500, 0}, {500, 500}});
    auto& a = ui.Make("A", Placement{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, &left);
    auto& b = ui.Make("B", Placement{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, &left);

    a.SetParent(&right, false);  // UI placement: the same spot in the new parent
    b.SetParent(&right, true);   // world placement: stays on screen where it was
    ui.world.Step();
    EXPECT_TRUE(RectNear(a.ScreenRect(), Rect{510, 10, 50, 50}));
    EXPECT_EQ(a.AnchoredPosition(), glm::vec2(10, 10));
    EXPECT_TRUE(RectNear(b.ScreenRect(), Rect{10, 10, 50, 50}));
    EXPECT_EQ(b.AnchoredPosition(), glm::vec2(-490, 10));
}

}  // namespace
