#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/rect_transform.h"

namespace {

engine::Canvas& MakeCanvas(const std::string& name, engine::Scene& scene, engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, &scene, std::make_unique<engine::RectTransform>());
    if (parent) go.GetTransform().SetParent(parent, false);
    return go.AddComponent<engine::Canvas>();
}

std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) names.push_back(canvas->ObjectName());
    return names;
}

using Names = std::vector<std::string>;

// Back to front: sort order first, then scene load order, then hierarchy order;
// canvases nested in another canvas are part of the outer one.
TEST(CanvasRegistry, RootCanvasesFollowSortOrderThenSceneAndHierarchyOrder) {
    engine::HeadlessWorld world;
    auto& first = world.CreateScene("First");
    auto& second = world.CreateScene("Second");
    auto& late = MakeCanvas("Late", second);
    auto& b = MakeCanvas("B", first);
    auto& a = MakeCanvas("A", first);
    MakeCanvas("Nested", first, &a.GetTransform());
    EXPECT_EQ(RootNames(), (Names{"B", "A", "Late"}));

    auto& holder = engine::GameObject::Create("Holder", &first, std::make_unique<engine::RectTransform>());
    b.GetTransform().SetParent(&holder.GetTransform(), false);  // B moves after A
    EXPECT_EQ(RootNames(), (Names{"A", "B", "Late"}));

    late.SetSortOrder(-1);
    a.SetSortOrder(5);
    EXPECT_EQ(RootNames(), (Names{"Late", "B", "A"}));
}

// A canvas is listed exactly while it is enabled on an active object of a loaded scene.
TEST(CanvasRegistry, ACanvasIsListedOnlyWhileEnabledActiveAndLoaded) {
    engine::HeadlessWorld world;
    auto& scene = world.CreateScene("Main");
    auto& other = world.CreateScene("Other");
    auto& outer = MakeCanvas("Outer", scene);
    auto& inner = MakeCanvas("Inner", scene, &outer.GetTransform());
    MakeCanvas("Gone", other);
    EXPECT_EQ(RootNames(), (Names{"Outer", "Gone"}));

    outer.SetEnabled(false);  // a disabled outer canvas still holds the nested one
    EXPECT_EQ(RootNames(), (Names{"Gone"}));
    outer.SetEnabled(true);
    outer.GetGameObject().SetActive(false);
    EXPECT_EQ(RootNames(), (Names{"Gone"}));
    EXPECT_EQ(engine::CanvasRegistry::Current().Canvases().size(), 1u);
    outer.GetGameObject().SetActive(true);
    inner.GetTransform().SetParent(nullptr);  // out of the outer canvas: a root of its own
    EXPECT_EQ(RootNames(), (Names{"Outer", "Inner", "Gone"}));

    engine::Destroy(&inner.GetGameObject());
    EXPECT_EQ(RootNames(), (Names{"Outer", "Inner", "Gone"}));  // until the end of the frame
    world.Step();
    EXPECT_EQ(RootNames(), (Names{"Outer", "Gone"}));

    engine::SceneManager::UnloadSceneAsync(&other);
    world.Step();
    EXPECT_EQ(RootNames(), (Names{"Outer"}));
    EXPECT_EQ(engine::CanvasRegistry::Current().Canvases().size(), 1u);

    // A template outside every scene never registers.
    auto& templ = engine::GameObject::Create("Template", nullptr, std::make_unique<engine::RectTransform>());
    templ.AddComponent<engine::Canvas>();
    EXPECT_EQ(RootNames(), (Names{"Outer"}));
}

}  // namespace
