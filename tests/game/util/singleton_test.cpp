#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/headless/headless_world.h"
#include "game/util/component_singleton.h"

namespace {

class Root : public ComponentSinglton<Root> {
    DEFLECT_COMPONENT(Root)
};

class Other : public ComponentSinglton<Other> {
    DEFLECT_COMPONENT(Other)
};

class Singleton : public ::testing::Test {
protected:
    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene("First");
};

TEST_F(Singleton, FirstInstanceWinsAndADuplicateRemovesOnlyItsComponent) {
    auto& a = engine::GameObject::Create("a").AddComponent<Root>();
    auto& bObject = engine::GameObject::Create("b");
    bObject.AddComponent<Root>();
    world.Step();
    EXPECT_EQ(&Root::Instance(), &a);
    EXPECT_EQ(bObject.GetComponent<Root>(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Root>().size(), 1u);
    EXPECT_EQ(bObject.Name(), "b");
}

TEST_F(Singleton, MissingInstanceRaisesEveryTimeAndIsFoundLater) {
    for (int i = 0; i < 2; ++i) {
        try {
            Other::Instance();
            FAIL() << "expected an error";
        } catch (const engine::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), "Can't find COMPONENT SINGLETON!");
        }
    }
    // An inactive object is not found; once active it is.
    auto& go = engine::GameObject::Create("late");
    go.SetActive(false);
    auto& other = go.AddComponent<Other>();
    EXPECT_THROW(Other::Instance(), engine::NullReferenceError);
    go.SetActive(true);
    EXPECT_EQ(&Other::Instance(), &other);
}

TEST_F(Singleton, SurvivesSceneLoadsOnlyWhenAsked) {
    auto& kept = engine::GameObject::Create("kept");
    kept.SetActive(false);
    auto& root = kept.AddComponent<Root>();
    root.dontDestroyOnLoad = true;
    kept.SetActive(true);  // wakes, registers, and moves to the scene that never unloads
    auto& gone = engine::GameObject::Create("gone").AddComponent<Other>();
    EXPECT_EQ(&Other::Instance(), &gone);

    engine::SceneManager::UnloadSceneAsync(&scene);
    world.Step();
    EXPECT_EQ(&Root::Instance(), &root);
    EXPECT_EQ(root.GetGameObject().GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_THROW(Other::Instance(), engine::NullReferenceError);
}

}  // namespace
