#pragma once
// A headless world with one screen-space canvas, and a helper to make UI
// objects under it.

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchored{0.0f};
    glm::vec2 size{100.0f};
};

class UiWorld {
public:
    explicit UiWorld(engine::HeadlessOptions options = {}) : world(options), scene(world.CreateScene()) {
        auto& go = engine::GameObject::Create("Canvas", &scene, std::make_unique<engine::RectTransform>());
        canvas = &go.AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
    }

    engine::RectTransform& CanvasRect() { return *canvas->GetRectTransform(); }

    // A UI object under `parent` (the canvas by default), placed as given.
    engine::RectTransform& Make(const std::string& name, const Placement& p = {},
                                engine::RectTransform* parent = nullptr) {
        auto& go = engine::GameObject::Create(name, &scene, std::make_unique<engine::RectTransform>());
        auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
        rect.SetParent(parent ? parent : &CanvasRect(), false);
        rect.SetAnchors(p.anchorMin, p.anchorMax);
        rect.SetPivot(p.pivot);
        rect.SetSizeDelta(p.size);
        rect.SetAnchoredPosition(p.anchored);
        return rect;
    }

    engine::HeadlessWorld world;
    engine::Scene& scene;
    engine::Canvas* canvas = nullptr;
};

// Rectangles equal to a hundredth of a pixel.
inline ::testing::AssertionResult RectNear(const engine::Rect& actual, const engine::Rect& expected) {
    auto close = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.width, expected.width) &&
        close(actual.height, expected.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got {" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << "}, expected {" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << "}";
}

}  // namespace uitest
