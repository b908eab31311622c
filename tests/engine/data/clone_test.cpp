// Clones copy every reflected field, in visiting order when both sides visit
// alike and by name when they do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/platform/headless/headless_world.h"

namespace {

struct Stop {
    float at = 0;
    std::string label;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("at", at);
        v.Field("label", label);
    }
};

// Visits "extra" only on objects made with `legacy` set, which a clone is not.
class Route : public engine::Component {
    DEFLECT_COMPONENT(Route)
public:
    bool legacy = false;
    float extra = 0;
    int speed = 0;
    std::vector<Stop> stops;
    engine::Ref<engine::GameObject> target;
    void Reflect(engine::FieldVisitor& v) override {
        if (legacy) v.Field("extra", extra);
        v.Field("speed", speed);
        v.Field("stops", stops);
        v.Field("target", target);
    }
};

TEST(Clone, CopiesListsRecordsAndReferencesInOrderOrByName) {
    engine::TypeRegistry::RegisterComponent<Route>();
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& outside = engine::GameObject::Create("Outside");
    for (bool legacy : {false, true}) {
        auto& root = engine::GameObject::Create("Root");
        auto& child = engine::GameObject::Create("Child");
        child.GetTransform().SetParent(&root.GetTransform());
        auto& route = root.AddComponent<Route>();
        route.legacy = legacy;
        route.extra = 9;
        route.speed = 3;
        route.stops = {{1.5f, "a"}, {2.5f, "b"}};
        route.target = &child;
        auto& other = child.AddComponent<Route>();
        other.target = &outside;

        auto& clone = engine::Instantiate(root);
        const Route& copy = *clone.GetComponent<Route>();
        SCOPED_TRACE(legacy ? "visited differently" : "visited alike");
        EXPECT_EQ(copy.speed, 3);
        ASSERT_EQ(copy.stops.size(), 2u);
        EXPECT_EQ(copy.stops[1].at, 2.5f);
        EXPECT_EQ(copy.stops[1].label, "b");
        EXPECT_EQ(copy.extra, 0.0f);  // the clone never visits it
        EXPECT_EQ(copy.target.Get(), &clone.GetTransform().GetChild(0).GetGameObject());  // inside: remapped
        EXPECT_EQ(clone.GetTransform().GetChild(0).GetGameObject().GetComponent<Route>()->target.Get(), &outside);
    }
}

}  // namespace
