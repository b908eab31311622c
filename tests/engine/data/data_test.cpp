#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/project.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/platform/headless/headless_world.h"

namespace {

std::vector<std::string> gAwake;

struct Range {
    float min = 0, max = 1;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("min", min);
        v.Field("max", max);
    }
};

class TestTuning : public engine::SettingsAsset {
    DEFLECT_TYPE(TestTuning)
public:
    float min = 0, max = 0;
    engine::Ref<TestTuning> next;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("min", min);
        v.Field("max", max);
        v.Field("next", next);
    }
};

class Probe : public engine::Component {
    DEFLECT_COMPONENT(Probe)
public:
    float speed = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> self;
    engine::Ref<engine::Transform> child;
    std::vector<std::string> tags;
    Range tuning;
    engine::Ref<TestTuning> settings;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("self", self);
        v.Field("child", child);
        v.Field("tags", tags);
        v.Field("tuning", tuning);
        v.Field("settings", settings);
    }
    void Awake() override { gAwake.push_back(ObjectName()); }
};

class Data : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::TypeRegistry::RegisterComponent<Probe>();
        engine::TypeRegistry::RegisterAsset<TestTuning>();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR "/tests/engine/data/project");
    }
    void SetUp() override { gAwake.clear(); }

    engine::Scene& Load(const char* name, engine::LoadSceneMode mode = engine::LoadSceneMode::Additive) {
        auto op = engine::SceneManager::LoadSceneAsync(name, mode);
        EXPECT_FALSE(op->IsDone());
        world.Step();
        EXPECT_TRUE(op->IsDone()) << name;
        return *op->GetScene();
    }

    engine::HeadlessWorld world;
};

TEST_F(Data, SceneLoadsObjectsFieldsPrefabsAndReferences) {
    engine::Scene& scene = Load("Board");
    EXPECT_EQ(scene.Name(), "Board");
    EXPECT_EQ(scene.Path(), "assets/scenes/Board.scene");
    ASSERT_EQ(scene.RootCount(), 2);
    auto& root = *scene.GetRootGameObjects()[0];
    auto* probe = root.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->speed, 2.0f);
    EXPECT_EQ(probe->tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(probe->tuning.max, 4.0f);
    ASSERT_TRUE(probe->settings);
    EXPECT_EQ(probe->settings->max, 8.0f);
    EXPECT_EQ(probe->settings->next->min, 10.0f);
    EXPECT_NEAR(root.GetTransform().Forward().x, 1.0f, 1e-5f);

    // The prefab instance: its own overrides, its inner references remapped to the instance.
    ASSERT_TRUE(probe->target);
    auto& block = *probe->target;
    EXPECT_EQ(block.Name(), "B1");
    EXPECT_EQ(block.Layer(), 3);
    EXPECT_EQ(block.GetTransform().LocalScale(), glm::vec3(2));
    auto* inner = block.GetComponent<Probe>();
    EXPECT_EQ(inner->speed, 9.0f);
    EXPECT_EQ(inner->self.Get(), inner);
    EXPECT_EQ(inner->child.Get(), block.GetTransform().Find("Mesh"));
    EXPECT_FALSE(inner->child->GetGameObject().ActiveSelf());
    // A component the scene adds to the instance, referring back into the scene.
    auto probes = block.GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->speed, 5.0f);
    EXPECT_EQ(probes[1]->target.Get(), &root);
    // The template itself never woke; the inactive object did not either.
    EXPECT_EQ(gAwake, (std::vector<std::string>{"Root", "B1", "B1"}));
}

TEST_F(Data, BadSceneNamesFileAndPointerAndLoadsNothing) {
    auto op = engine::SceneManager::LoadSceneAsync("Broken", engine::LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->GetScene(), nullptr);
    EXPECT_EQ(op->ErrorMessage(),
              "assets/scenes/Broken.scene: /objects/1/components/0/fields/speed: expected a number, found string");
    EXPECT_TRUE(world.Log().Has("Scene 'Broken' could not be loaded: " + op->ErrorMessage()));
    EXPECT_EQ(engine::SceneManager::SceneCount(), 0);
    EXPECT_TRUE(engine::FindObjectsOfType<Probe>().empty());
    EXPECT_TRUE(gAwake.empty());

    auto missing = engine::SceneManager::LoadSceneAsync("Nowhere");
    world.Step();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->ErrorMessage().empty());
}

TEST_F(Data, SingleLoadUnloadsOthersButSurvivors) {
    Load("Board");
    auto& keeper = engine::GameObject::Create("Keeper");
    engine::SceneManager::DontDestroyOnLoad(keeper);
    engine::Ref<Probe> boardProbe(engine::FindObjectOfType<Probe>());
    engine::Scene& other = Load("Other", engine::LoadSceneMode::Additive);
    EXPECT_EQ(engine::SceneManager::SceneCount(), 2);
    EXPECT_NE(engine::SceneManager::GetActiveScene(), &other);

    engine::Scene& single = Load("Other", engine::LoadSceneMode::Single);
    EXPECT_EQ(engine::SceneManager::SceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), &single);
    EXPECT_FALSE(boardProbe);
    EXPECT_EQ(keeper.Name(), "Keeper");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Other"), &single);
}

TEST_F(Data, InstantiateRemapsInsideAndKeepsOutside) {
    Load("Board");
    auto* rootProbe = engine::FindObjectOfType<Probe>();
    engine::GameObject& block = *rootProbe->target;

    engine::GameObject& clone = engine::Instantiate(block, &rootProbe->GetTransform(), false);
    auto* cloneProbe = clone.GetComponent<Probe>();
    EXPECT_NE(cloneProbe, block.GetComponent<Probe>());
    EXPECT_EQ(cloneProbe->self.Get(), cloneProbe);
    EXPECT_EQ(cloneProbe->child.Get(), clone.GetTransform().Find("Mesh"));
    EXPECT_EQ(clone.GetTransform().LocalPosition(), block.GetTransform().LocalPosition());

    // A root-level clone keeps the world pose and references outside the copy.
    engine::GameObject& rootClone = engine::Instantiate(rootProbe->GetGameObject());
    auto* rc = rootClone.GetComponent<Probe>();
    EXPECT_EQ(rc->settings.Get(), rootProbe->settings.Get());
    EXPECT_NE(rc->target.Get(), &block);  // the block was inside the cloned hierarchy
    EXPECT_EQ(rc->target->Name(), "B1");
    EXPECT_NEAR(glm::distance(rootClone.GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(gAwake.back(), "B1");

    Probe& compClone = engine::Instantiate(*cloneProbe);
    EXPECT_EQ(compClone.speed, 9.0f);
}

TEST_F(Data, ResourcesLoadEveryAssetOfATypeOnce) {
    auto all = engine::Resources::LoadAll<TestTuning>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->AssetPath(), "assets/settings/sub/more.asset");
    EXPECT_EQ(all[1]->Name(), "tuning");
    EXPECT_EQ(engine::Resources::LoadAll<TestTuning>("sub").front(), all[0]);
}

}  // namespace

namespace {

class Holder : public engine::Component {
    DEFLECT_COMPONENT(Holder)
public:
    engine::Ref<Probe> probe;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::GameObject> object;
    engine::Ref<Holder> holder;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("probe", probe);
        v.Field("transform", transform);
        v.Field("object", object);
        v.Field("holder", holder);
    }
};

TEST_F(Data, PrefabNamedByAComponentFieldGivesItsRootsComponent) {
    engine::TypeRegistry::RegisterComponent<Holder>();
    const char* prefab = R"({"asset": "assets/prefabs/block.prefab"})";
    world.LoadSceneText("Refs", std::string(R"({"objects": [{"name": "H", "components": [{"type": "Holder", "fields": {)") +
                                    R"("probe": )" + prefab + R"(, "transform": )" + prefab + R"(, "object": )" + prefab +
                                    "}}]}]}");
    auto& block = engine::Assets::LoadPrefab("assets/prefabs/block.prefab");
    auto* holder = engine::FindObjectOfType<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->probe.Get(), block.GetComponent<Probe>());
    EXPECT_EQ(holder->transform.Get(), &block.GetTransform());
    EXPECT_EQ(holder->object.Get(), &block);

    try {
        world.LoadSceneText("Bad", std::string(R"({"objects": [{"name": "H", "components": [{"type": "Holder", "fields": {)") +
                                       R"("holder": )" + prefab + "}}]}]}");
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(e.what(),
                     "(scene text Bad): /objects/0/components/0/fields/holder: the prefab "
                     "'assets/prefabs/block.prefab' has no component on its root that this field can hold");
    }
}

}  // namespace
