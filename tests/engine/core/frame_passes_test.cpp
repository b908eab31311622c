// The frame's component passes, active-in-hierarchy and finds by type, as the
// hierarchy changes under them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using Names = std::vector<std::string>;
Names gUpdates;

class Ticker : public engine::Component {
    DEFLECT_COMPONENT(Ticker)
public:
    void Update() override { gUpdates.push_back(ObjectName()); }
};
// Inherits its Update: must still be called.
class QuietTicker : public Ticker {};
// No frame callbacks at all.
class Idle : public engine::Component {
    DEFLECT_COMPONENT(Idle)
};
struct Marker {
    virtual ~Marker() = default;
};
class MarkedIdle : public Idle, public Marker {};

class FramePasses : public ::testing::Test {
protected:
    void SetUp() override { gUpdates.clear(); }
    Names Frame() {
        gUpdates.clear();
        world.Step();
        return gUpdates;
    }
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& go = engine::GameObject::Create(name);
        if (parent) go.GetTransform().SetParent(&parent->GetTransform());
        return go;
    }
    engine::HeadlessWorld world;
    engine::Scene& first = world.CreateScene("First");
};

TEST_F(FramePasses, UpdatesFollowSceneAndHierarchyOrderAsObjectsMove) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    c.AddComponent<Ticker>();
    b.AddComponent<QuietTicker>();
    b.AddComponent<Idle>();
    a.AddComponent(std::unique_ptr<engine::Component>(new Ticker()));  // made without its type's callbacks known
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"}));

    c.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(Frame(), (Names{"a", "c", "b"}));
    auto& d = Make("d", &a);
    d.AddComponent<Ticker>();
    d.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(Frame(), (Names{"a", "d", "c", "b"}));

    auto& second = engine::SceneManager::CreateScene("Second");
    auto& e = engine::GameObject::Create("e", &second);
    e.AddComponent<Ticker>();
    a.GetTransform().SetParent(&e.GetTransform());  // a, with c and d, moves into the later scene
    EXPECT_EQ(Frame(), (Names{"b", "e", "a", "d", "c"}));

    a.SetActive(false);
    b.GetComponent<Ticker>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"e"}));
    a.SetActive(true);
    b.GetComponent<Ticker>()->SetEnabled(true);
    EXPECT_EQ(Frame(), (Names{"b", "e", "a", "d", "c"}));

    // Sibling places stay right as siblings come and go.
    auto& f = Make("f");
    f.AddComponent<Ticker>();
    engine::DestroyImmediate(&b);
    EXPECT_EQ(f.GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(d.GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(c.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(Frame(), (Names{"f", "e", "a", "d", "c"}));
}

// A component that, on its turn, changes what comes after it in the same pass.
class Meddler : public engine::Component {
    DEFLECT_COMPONENT(Meddler)
public:
    std::function<void()> action;
    void Update() override {
        gUpdates.push_back(ObjectName());
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(FramePasses, ChangesMadeDuringAPassAreSafeAndTakeEffectInTime) {
    auto& first = Make("first");
    auto& freed = Make("freed");
    auto& disabled = Make("disabled");
    auto& bounced = Make("bounced");
    auto& last = Make("last");
    auto& meddler = first.AddComponent<Meddler>();
    freed.AddComponent<Ticker>();
    auto& off = disabled.AddComponent<Ticker>();
    auto& bounce = bounced.AddComponent<Ticker>();
    last.AddComponent<Ticker>();
    world.Step();  // everything started

    meddler.action = [&] {
        engine::DestroyImmediate(&freed);      // freed at once: its entry must not be touched
        off.SetEnabled(false);                 // skipped from now on
        bounce.SetEnabled(false);              // off and on again: still called in this pass
        bounce.SetEnabled(true);
        Make("late").AddComponent<Ticker>();  // new: from the next frame, after its Start
    };
    EXPECT_EQ(Frame(), (Names{"first", "bounced", "last"}));
    EXPECT_EQ(Frame(), (Names{"first", "bounced", "last", "late"}));
    off.SetEnabled(true);
    EXPECT_EQ(Frame(), (Names{"first", "disabled", "bounced", "last", "late"}));
}

TEST_F(FramePasses, ActiveInHierarchyFollowsActivationAndNewParents) {
    auto& root = Make("root");
    auto& mid = Make("mid", &root);
    auto& leaf = Make("leaf", &mid);
    auto& other = Make("other");
    auto& templ = engine::GameObject::Create("template", nullptr);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool mid, leaf;
    };
    const Step steps[] = {
        {"root off", [&] { root.SetActive(false); }, false, false},
        {"leaf moves out", [&] { leaf.GetTransform().SetParent(&other.GetTransform()); }, false, true},
        {"leaf back under the inactive root", [&] { leaf.GetTransform().SetParent(&mid.GetTransform()); }, false, false},
        {"mid off, root on", [&] { mid.SetActive(false); root.SetActive(true); }, false, false},
        {"mid on", [&] { mid.SetActive(true); }, true, true},
        {"mid under a template", [&] { mid.GetTransform().SetParent(&templ.GetTransform()); }, false, false},
        {"mid to the root: still outside every scene", [&] { mid.GetTransform().SetParent(nullptr); }, false, false},
        {"mid back under the scene's root", [&] { mid.GetTransform().SetParent(&root.GetTransform()); }, true, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(mid.ActiveInHierarchy(), step.mid) << step.what;
        EXPECT_EQ(leaf.ActiveInHierarchy(), step.leaf) << step.what;
    }
    EXPECT_FALSE(templ.ActiveInHierarchy());
}

TEST_F(FramePasses, FindsByTypeSeeDerivedTypesAndInterfacesInStableOrder) {
    // Looked for before any MarkedIdle exists: the type must still be found once it does.
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Idle>(), nullptr);
    auto& a = Make("a");
    auto& b = Make("b");
    auto& a1 = Make("a1", &a);
    auto& marked = b.AddComponent<MarkedIdle>();
    auto& plain = a1.AddComponent<Idle>();
    auto& onA = a.AddComponent<MarkedIdle>();
    auto& templ = engine::GameObject::Create("template", nullptr);
    templ.AddComponent<MarkedIdle>();

    EXPECT_EQ(engine::FindObjectsOfType<Idle>(), (std::vector<Idle*>{&onA, &plain, &marked}));
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), static_cast<Marker*>(&onA));
    onA.SetEnabled(false);  // found enabled or not
    EXPECT_EQ(engine::FindObjectOfType<Idle>(), &onA);
    a.SetActive(false);
    EXPECT_EQ(engine::FindObjectsOfType<Idle>(), (std::vector<Idle*>{&marked}));
    engine::Destroy(&marked);
    world.Step();
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
    a.SetActive(true);
    EXPECT_EQ(engine::FindObjectOfType<engine::Transform>(), &a.GetTransform());
}

TEST_F(FramePasses, HooksMayRemoveThemselvesAndAddOthersWhileHooksRun) {
    engine::Engine& e = world.GetEngine();
    Names ran;
    std::uint64_t once = 0;
    once = e.AddHook(engine::FrameHook::Update, 0, "once", [&] {
        ran.push_back("once");
        e.RemoveHook(once);
        e.AddHook(engine::FrameHook::Update, 0, "added", [&] { ran.push_back("added"); });
    });
    e.AddHook(engine::FrameHook::Update, 1, "steady", [&] { ran.push_back("steady"); });
    world.Step(2);
    EXPECT_EQ(ran, (Names{"once", "steady", "added", "steady"}));
}

}  // namespace
