#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "ui_world.h"

namespace {

using engine::HorizontalLayoutGroup;
using engine::Rect;
using engine::TextAnchor;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

struct LayoutCase {
    const char* name;
    std::function<void(HorizontalLayoutGroup&)> configure;
    std::vector<Rect> rects;  // of A, B and C, in screen pixels
};

// A 1000 x 200 row at the screen's lower-left corner with three 100 x 50
// children of different pivots, one inactive child and one that ignores layout.
TEST(HorizontalLayoutGroup, PlacesChildrenInARow) {
    const float third = 1000.0f / 3.0f;
    const LayoutCase cases[] = {
        {"upper left, spaced and padded",
         [](HorizontalLayoutGroup& g) {
             g.SetSpacing(10);
             g.SetPadding({20, 0, 5, 0});
         },
         {{20, 145, 100, 50}, {130, 145, 100, 50}, {240, 145, 100, 50}}},
        {"middle centre",
         [](HorizontalLayoutGroup& g) {
             g.SetSpacing(10);
             g.SetChildAlignment(TextAnchor::MiddleCenter);
         },
         {{340, 75, 100, 50}, {450, 75, 100, 50}, {560, 75, 100, 50}}},
        {"lower right, padded",
         [](HorizontalLayoutGroup& g) {
             g.SetPadding({0, 30, 0, 10});
             g.SetChildAlignment(TextAnchor::LowerRight);
         },
         {{670, 10, 100, 50}, {770, 10, 100, 50}, {870, 10, 100, 50}}},
        {"widths controlled and expanded",
         [](HorizontalLayoutGroup& g) {
             g.SetChildControlWidth(true);
             g.SetChildForceExpandWidth(true);
         },
         {{0, 150, third, 50}, {third, 150, third, 50}, {2 * third, 150, third, 50}}},
        {"heights controlled and expanded",
         [](HorizontalLayoutGroup& g) {
             g.SetChildControlHeight(true);
             g.SetChildForceExpandHeight(true);
             g.SetChildAlignment(TextAnchor::MiddleCenter);
         },
         {{350, 0, 100, 200}, {450, 0, 100, 200}, {550, 0, 100, 200}}},
        {"expanded slots, sizes kept, centred in their slots",
         [](HorizontalLayoutGroup& g) {
             g.SetChildForceExpandWidth(true);
             g.SetChildAlignment(TextAnchor::MiddleCenter);
         },
         {{third / 2 - 50, 75, 100, 50}, {450, 75, 100, 50}, {2.5f * third - 50, 75, 100, 50}}},
        {"preferred width of a layout element",
         [](HorizontalLayoutGroup& g) {
             g.SetChildControlWidth(true);
             g.GetTransform().GetChild(0).GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredWidth(150);
         },
         {{0, 150, 150, 50}, {150, 150, 100, 50}, {250, 150, 100, 50}}},
    };
    for (const LayoutCase& c : cases) {
        UiWorld ui;
        auto& row = ui.Make("Row", Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200}});
        auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        std::vector<engine::RectTransform*> laid;
        const glm::vec2 pivots[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}};
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            laid.push_back(&ui.Make(names[i], Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, pivots[i], {0, 0}, {100, 50}}, &row));
        ui.Make("Hidden", Placement{}, &row).GetGameObject().SetActive(false);
        auto& apart = ui.Make("Apart", Placement{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}}, &row);
        apart.GetGameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
        c.configure(group);

        ui.world.Step();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(RectNear(laid[static_cast<std::size_t>(i)]->ScreenRect(), c.rects[static_cast<std::size_t>(i)]))
                << c.name << ", child " << names[i];
        EXPECT_TRUE(RectNear(apart.ScreenRect(), Rect{990, 190, 10, 10})) << c.name;
    }
}

// A row too wide for its group shrinks, children and spacing alike, so every
// child shows; once enough children leave it is back at its natural size.
TEST(HorizontalLayoutGroup, ShrinksARowTooWideToFitAndGrowsBackAsChildrenLeave) {
    UiWorld ui;
    auto& row = ui.Make("Row", Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 300}});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(30);
    group.SetPadding({20, 20, 0, 0});
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    group.SetChildShrinkToFit(true);
    std::vector<engine::RectTransform*> entries;
    for (int i = 0; i < 6; ++i) {
        auto& entry = ui.Make("Entry", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 250}}, &row);
        auto& element = entry.GetGameObject().AddComponent<engine::LayoutElement>();
        element.SetPreferredWidth(250);
        element.SetPreferredHeight(250);
        entries.push_back(&entry);
    }
    ui.world.Step();
    // 6 x 250 + 5 x 30 = 1650 into 960: all shrink by 960 / 1650.
    const float k = 960.0f / 1650.0f;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(RectNear(entries[static_cast<std::size_t>(i)]->ScreenRect(),
                             Rect{20 + i * (250 + 30) * k, 150 - 125 * k, 250 * k, 250 * k}))
            << "entry " << i;

    for (int i = 3; i < 6; ++i) entries[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    ui.world.Step();
    // 3 x 250 + 2 x 30 = 810 fits: natural size, centred.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(RectNear(entries[static_cast<std::size_t>(i)]->ScreenRect(),
                             Rect{95 + i * 280.0f, 25, 250, 250}))
            << "entry " << i << " after three left";
}

// The canvas keeps its list of layout groups between frames: a group made,
// woken or switched on after that list was taken is arranged from then on; a
// sleeping or switched-off one leaves its children where they are.
TEST(HorizontalLayoutGroup, GroupsThatArriveOrWakeLaterAreArranged) {
    UiWorld ui;
    ui.world.Step();
    struct Row {
        HorizontalLayoutGroup* group;
        engine::RectTransform* child;
    };
    auto makeRow = [&](const char* name, float y) {
        auto& row = ui.Make(name, Placement{{0, 0}, {0, 0}, {0, 0}, {0, y}, {1000, 100}});
        auto& child = ui.Make("Child", Placement{{0, 0}, {0, 0}, {0, 0}, {500, 0}, {100, 100}}, &row);
        return Row{&row.GetGameObject().AddComponent<HorizontalLayoutGroup>(), &child};
    };
    const Row late = makeRow("Late", 0);
    const Row sleeping = makeRow("Sleeping", 200);
    sleeping.group->GetGameObject().SetActive(false);
    const Row off = makeRow("Off", 400);
    off.group->SetEnabled(false);

    ui.world.Step();
    EXPECT_EQ(late.child->ScreenRect().x, 0.0f) << "made after the first frame";
    EXPECT_EQ(sleeping.child->ScreenRect().x, 500.0f);
    EXPECT_EQ(off.child->ScreenRect().x, 500.0f);

    sleeping.group->GetGameObject().SetActive(true);
    off.group->SetEnabled(true);
    ui.world.Step();
    EXPECT_EQ(sleeping.child->ScreenRect().x, 0.0f);
    EXPECT_EQ(off.child->ScreenRect().x, 0.0f);
}

}  // namespace
