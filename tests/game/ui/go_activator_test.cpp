#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/instantiate.h"
#include "engine/platform/headless/headless_world.h"
#include "game/ui/go_activator.h"
#include "game/ui/presentation_types.h"

namespace {

// Settings reach the activator's private fields as they would from a file: by cloning a template.
struct Settings {
    bool activate, deactivate, isInverse;
};

class Configured : public engine::FieldVisitor {
public:
    explicit Configured(Settings s) : s_(s) {}
    void Visit(std::string_view name, bool& value) override {
        if (name == "activate") value = s_.activate;
        if (name == "deactivate") value = s_.deactivate;
        if (name == "isInverse") value = s_.isInverse;
    }
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, double&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void Visit(std::string_view, glm::quat&) override {}
    void VisitRef(std::string_view, engine::RefField&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    bool BeginList(std::string_view, std::size_t&) override { return false; }
    void EndList() override {}

private:
    Settings s_;
};

// The targets' state after a transition; empty: the state they had before it.
struct Case {
    const char* name;
    Settings settings;
    std::optional<bool> afterEnable;
    std::optional<bool> afterDisable;
};

class GoActivatorCases : public ::testing::TestWithParam<Case> {};

TEST_P(GoActivatorCases, SwitchesItsTargetsOnItsOwnTransitions) {
    engine::HeadlessWorld world;
    RegisterPresentationTypes();
    world.CreateScene();
    const Case c = GetParam();

    auto& holder = engine::GameObject::Create("Snap Point");
    holder.SetActive(false);
    auto& activator = holder.AddComponent<GOActivator>();
    Configured visitor(c.settings);
    activator.Reflect(visitor);
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    auto& gone = engine::GameObject::Create("gone");
    activator.Targets() = {&a, nullptr, &gone, &b};
    engine::DestroyImmediate(&gone);

    for (bool before : {false, true}) {
        a.SetActive(before);
        b.SetActive(before);
        holder.SetActive(true);
        EXPECT_EQ(a.ActiveSelf(), c.afterEnable.value_or(before));
        EXPECT_EQ(b.ActiveSelf(), c.afterEnable.value_or(before));

        a.SetActive(before);
        b.SetActive(before);
        holder.SetActive(false);
        EXPECT_EQ(a.ActiveSelf(), c.afterDisable.value_or(before));
        EXPECT_EQ(b.ActiveSelf(), c.afterDisable.value_or(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, GoActivatorCases,
                         ::testing::Values(Case{"Defaults", {true, true, false}, true, false},
                                           Case{"Inverse", {true, true, true}, false, true},
                                           Case{"NoActivate", {false, true, false}, std::nullopt, false},
                                           Case{"InverseNoDeactivate", {true, false, true}, false, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
