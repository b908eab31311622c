#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/ball/power_slider.h"
#include "game/ball/power_types.h"

namespace {

// The shipped power slider, shown on a canvas of the reference size.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"prefab": "assets/prefabs/ui/power_slider.prefab", "active": true}]}
]})";

class PowerSliderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterPowerTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    }

    PowerSliderTest() {
        world.LoadSceneText("Main", kScene);
        powerSlider = engine::FindObjectOfType<PowerSlider>();
        fake = engine::FindObjectOfType<engine::Slider>();
        mask = &Part<engine::Image>("Mask");
        gradient = &Part<engine::Gradient>("Mask");
        pointer = &Part<engine::RectTransform>("Pointer");
        border = &Part<engine::RectTransform>("Pointer Border");
        powerSlider->PowerChanged.AddListener([this](float v) { changes.push_back(v); });
        powerSlider->PowerSelected.AddListener([this](float v) { choices.push_back(v); });
    }

    template <class T>
    T& Part(const char* name) {
        for (auto* rect : powerSlider->GetGameObject().GetComponentsInChildren<engine::RectTransform>())
            if (rect->ObjectName() == name) return *rect->GetGameObject().GetComponent<T>();
        throw engine::Error(std::string("the power slider has no part ") + name);
    }

    engine::HeadlessWorld world;
    PowerSlider* powerSlider = nullptr;
    engine::Slider* fake = nullptr;
    engine::Image* mask = nullptr;
    engine::Gradient* gradient = nullptr;
    engine::RectTransform* pointer = nullptr;
    engine::RectTransform* border = nullptr;
    std::vector<float> changes, choices;
};

TEST_F(PowerSliderTest, TheValueDrivesTheMaskThePointerAndTheGradient) {
    // Created at value 0.
    EXPECT_EQ(mask->FillAmount(), 0.0f);
    EXPECT_EQ(pointer->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(gradient->Offset(), 1.0f);

    struct Case {
        float value, offset;
    };
    const float height = border->Size().y;
    ASSERT_GT(height, 0.0f);
    for (Case c : {Case{0.5f, 0.375f}, Case{0.8f, 0.0f}, Case{1.0f, -0.25f}, Case{0.0f, 1.0f}}) {
        powerSlider->OnValueChange(c.value);
        EXPECT_FLOAT_EQ(mask->FillAmount(), c.value);
        EXPECT_FLOAT_EQ(pointer->AnchoredPosition().y, -height * c.value);
        EXPECT_NEAR(gradient->Offset(), c.offset, 1e-6f) << c.value;
    }
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.8f, 1.0f, 0.0f}));
    EXPECT_EQ(PowerSlider::GradientOffsetFor(-1.0f), 1.0f);  // kept within -1..1
    EXPECT_EQ(PowerSlider::GradientOffsetFor(2.0f), -1.0f);
}

TEST_F(PowerSliderTest, DraggingTheFakeSliderAndLiftingTheFingerReportTheChoice) {
    world.Step();  // Start: the fake slider's listeners
    // Along the slider's own length, whichever way the screen shows it: from
    // its start edge (value 0) to its middle, then off to the side.
    const auto corners = static_cast<engine::RectTransform&>(fake->GetTransform()).WorldCorners();
    const glm::vec2 start = (glm::vec2(corners[1]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 across = glm::normalize(glm::vec2(corners[2]) - glm::vec2(corners[1]));
    world.Platform().PointerDown(start + (centre - start) * 0.002f);  // about 0
    world.Step();
    world.Platform().PointerMove(centre);
    world.Step();
    EXPECT_FLOAT_EQ(mask->FillAmount(), 0.5f);
    EXPECT_TRUE(choices.empty());
    world.Platform().PointerMove(centre + across * 400.0f);  // off the slider, still held
    world.Step();
    world.Platform().PointerUp(centre + across * 400.0f);
    world.Step();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_NEAR(choices[0], 0.5f, 1e-4f);
    EXPECT_EQ(changes.back(), choices[0]);
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
