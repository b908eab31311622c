#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless_world.h"

namespace {

std::vector<std::string> gCalls;

// Records every hook it gets, prefixed with its object's name.
class Recorder : public engine::Component {
    DEFLECT_COMPONENT(Recorder)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { gCalls.push_back(ObjectName() + "." + hook); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
    engine::Scene& scene = world.CreateScene();
};

TEST_F(Lifecycle, HooksRunInOrderAcrossTheFrame) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    gCalls.clear();
    engine::Destroy(&go);
    EXPECT_TRUE(gCalls.empty());
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                "a.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndGetNoFrames) {
    auto& go = engine::GameObject::Create("a");
    go.SetActive(false);
    auto& rec = go.AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(gCalls.empty());
    go.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    rec.SetEnabled(false);
    world.Step();
    EXPECT_EQ(gCalls, std::vector<std::string>{"a.OnDisable"});
    gCalls.clear();
    // A destroyed object that never woke gets no OnDestroy.
    auto& sleeper = engine::GameObject::Create("s");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>();
    engine::Destroy(&sleeper);
    world.Step();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildren) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<Recorder>();
    gCalls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(gCalls, std::vector<std::string>{"c.OnDisable"});
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsThenReadEmpty) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    auto& rec = child.AddComponent<Recorder>();
    engine::Ref<engine::GameObject> parentRef(&parent), childRef(&child);
    engine::Ref<Recorder> recRef(&rec);

    engine::Destroy(&parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame's update stage
    world.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(recRef == nullptr);
    EXPECT_TRUE(recRef == engine::Ref<Recorder>());
    EXPECT_THROW(recRef->GetGameObject(), engine::NullReferenceError);
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    auto& go = engine::GameObject::Create("a");
    auto& rec = go.AddComponent<Recorder>();
    auto token = rec.DestroyCancellationToken();
    engine::Destroy(&rec);
    world.Step();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.GetComponent<engine::Transform>(), &go.GetTransform());
}

class Thrower : public engine::Component {
    DEFLECT_COMPONENT(Thrower)
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw engine::Error("bad update");
    }
};

TEST_F(Lifecycle, AnExceptionEndsOnlyThatCallbackAndIsLoggedOncePerComponent) {
    auto& a = engine::GameObject::Create("a");
    auto& thrower = a.AddComponent<Thrower>();
    engine::GameObject::Create("b").AddComponent<Recorder>();
    auto& other = engine::GameObject::Create("c").AddComponent<Thrower>();
    gCalls.clear();
    world.Step(30);
    EXPECT_EQ(thrower.updates, 30);
    EXPECT_EQ(other.updates, 30);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "b.Update"), 30);
    // Every frame throws; each component's first one is logged.
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"Exception in Thrower.Update of 'a': bad update",
                                        "Exception in Thrower.Update of 'c': bad update"}));

    // A new component of the same kind is a new component: its first failure is logged too.
    engine::Destroy(&thrower.GetGameObject());
    engine::GameObject::Create("a").AddComponent<Thrower>();
    world.Step(3);
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error).size(), 3u);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    // 60 frames of 1/60 s with 0.02 s fixed steps: 50 steps; half speed: 25.
    engine::HeadlessWorld sixty;
    sixty.CreateScene();
    int steps = 0;
    sixty.GetEngine().AddHook(engine::FrameHook::FixedStep, 0, "count", [&] { ++steps; });
    sixty.Step(60);
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(engine::Time::CurrentTime(), 1.0, 1e-9);
    engine::Time::SetTimeScale(0.5f);
    steps = 0;
    sixty.Step(60);
    EXPECT_EQ(steps, 25);
    EXPECT_NEAR(engine::Time::CurrentTime(), 1.5, 1e-9);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 2.0, 1e-9);
    EXPECT_EQ(engine::Time::FrameCount(), 120);
}

TEST_F(Lifecycle, FindSeesActiveObjectsInHierarchyOrder) {
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    auto& a1 = engine::GameObject::Create("a1");
    a1.GetTransform().SetParent(&a.GetTransform());
    auto& ra1 = a1.AddComponent<Recorder>();
    auto& rb = b.AddComponent<Recorder>();
    auto& ra = a.AddComponent<Recorder>();
    EXPECT_EQ(engine::FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&ra, &ra1, &rb}));
    a.SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&ra, &ra1}));
}

}  // namespace
