#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_world.h"

namespace {

using engine::Rect;
using uitest::Placement;
using uitest::RectNear;
using uitest::UiWorld;

const Placement kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A 500 x 50 slider whose lower-left corner is at (100, 100): fill area and
// handle area both span it; the handle is 40 x 40.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        auto& root = ui.Make("Slider", Placement{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 50}});
        root.GetGameObject().AddComponent<engine::Image>();
        auto& fillArea = ui.Make("Fill Area", kStretch, &root);
        fill = &ui.Make("Fill", kStretch, &fillArea);
        fill->SetSizeDelta({0, 0});
        auto& handleArea = ui.Make("Handle Slide Area", kStretch, &root);
        handle = &ui.Make("Handle", Placement{{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}}, &handleArea);
        handle->GetGameObject().AddComponent<engine::Image>();
        slider = &root.GetGameObject().AddComponent<engine::Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->OnValueChanged().AddListener([this](float v) { values.push_back(v); });
    }

    void Press(float x) {
        ui.world.Platform().PointerDown({x, 125});
        ui.world.Step();
    }
    void MoveTo(float x) {
        ui.world.Platform().PointerMove({x, 125});
        ui.world.Step();
    }
    void Release(float x) {
        ui.world.Platform().PointerUp({x, 125});
        ui.world.Step();
    }

    UiWorld ui;
    engine::RectTransform* fill = nullptr;
    engine::RectTransform* handle = nullptr;
    engine::Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, DraggingSetsTheValueMovesTheHandleAndRaisesTheEvent) {
    Press(225);  // a quarter along, away from the handle: the value jumps there
    MoveTo(350);
    MoveTo(700);  // past the end: clamped
    Release(700);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_TRUE(RectNear(handle->ScreenRect(), Rect{580, 100, 40, 50}));
    EXPECT_TRUE(RectNear(fill->ScreenRect(), Rect{100, 100, 500, 50}));

    // Grabbing the handle 10 px right of its centre does not move the value; dragging keeps the grab offset.
    values.clear();
    Press(610);
    MoveTo(360);
    Release(360);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    EXPECT_TRUE(RectNear(fill->ScreenRect(), Rect{100, 100, 250, 50}));
}

TEST_F(SliderTest, WholeNumbersAndAReversedDirection) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetDirection(engine::SliderDirection::RightToLeft);
    Press(225);  // a quarter from the left is three quarters from the start: 7.5, rounded
    Release(225);
    EXPECT_EQ(values, (std::vector<float>{8.0f}));
    EXPECT_TRUE(RectNear(fill->ScreenRect(), Rect{200, 100, 400, 50}));
}

TEST_F(SliderTest, ValuesStayInRangeAndQuietSetsRaiseNothing) {
    slider->SetValue(3);  // clamped to 1
    slider->SetValue(1);  // no change
    slider->SetValueWithoutNotify(0.4f);
    slider->SetMaxValue(0.2f);  // re-clamps, and says so
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.2f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);

    // Not interactable: the pointer leaves it alone.
    slider->GetGameObject().AddComponent<engine::CanvasGroup>().SetInteractable(false);
    values.clear();
    Press(100);
    MoveTo(300);
    Release(300);
    EXPECT_TRUE(values.empty());
}

TEST(Toggle, ClicksAndSettersRaiseTheEventOnlyForChanges) {
    UiWorld ui;
    auto& rect = ui.Make("Sound", Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    rect.GetGameObject().AddComponent<engine::Image>();
    auto& check = ui.Make("Check", Placement{}, &rect).GetGameObject().AddComponent<engine::Image>();
    check.SetRaycastTarget(false);
    auto& off = ui.Make("Muted", Placement{}, &rect).GetGameObject().AddComponent<engine::Image>();
    off.SetRaycastTarget(false);
    auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
    toggle.SetCheckmark(&check);
    toggle.SetOffGraphic(&off);
    EXPECT_FALSE(off.Enabled());
    std::vector<bool> changes;
    toggle.OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });

    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.Enabled());
    EXPECT_TRUE(off.Enabled());
    toggle.SetIsOn(false);  // already off
    auto tap = [&] {
        ui.world.Platform().PointerDown({50, 50});
        ui.world.Step();
        ui.world.Platform().PointerUp({50, 50});
        ui.world.Step();
    };
    tap();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    EXPECT_FALSE(off.Enabled());
    toggle.SetIsOn(false);
    toggle.SetInteractable(false);
    tap();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
