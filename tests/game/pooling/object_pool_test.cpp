#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/platform/headless/headless_world.h"
#include "game/pooling/object_pool.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Token : public engine::Component {
    DEFLECT_COMPONENT(Token)
public:
    int value = 0;
    void Reflect(engine::FieldVisitor& v) override { v.Field("value", value); }
};

using Pool = Pooling::ObjectPool<Token>;

// A template outside every scene (as a prefab is) and a parent for the pool.
class ObjectPool : public ::testing::Test {
protected:
    ObjectPool() {
        engine::TypeRegistry::RegisterComponent<Token>();
        auto& prefab = GameObject::Create("token", nullptr);
        prefab.GetTransform().SetLocalPosition({1, 2, 3});
        tokenTemplate = &prefab.AddComponent<Token>();
        tokenTemplate->value = 7;
        parent = &GameObject::Create("pool").GetTransform();
    }

    static bool Idle(const Token& t, const engine::Transform* under) {
        return !t.GetGameObject().ActiveSelf() && t.GetTransform().Parent() == under;
    }

    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    Token* tokenTemplate = nullptr;
    engine::Transform* parent = nullptr;
};

TEST_F(ObjectPool, StartsWithIdleClonesUnderItsParentAndPopsTheOldestFirst) {
    Pool pool(*tokenTemplate, 3, parent);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(pool.Template(), tokenTemplate);
    EXPECT_EQ(pool.Parent(), parent);
    ASSERT_EQ(parent->ChildCount(), 3);
    for (engine::Transform* child : parent->Children()) {
        auto* token = child->GetGameObject().GetComponent<Token>();
        ASSERT_NE(token, nullptr);
        EXPECT_NE(token, tokenTemplate);
        EXPECT_EQ(token->value, 7);
        EXPECT_TRUE(Idle(*token, parent));
        // The template's world position became the clone's local position under the parent.
        EXPECT_EQ(child->LocalPosition(), glm::vec3(1, 2, 3));
    }

    Token& first = pool.Pop(true);
    EXPECT_EQ(&first.GetTransform(), &parent->GetChild(0));
    EXPECT_TRUE(first.GetGameObject().ActiveSelf());
    Token& second = pool.Pop(false);
    EXPECT_EQ(&second.GetTransform(), &parent->GetChild(1));
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InactiveCount(), 1);

    // PushAll brings back every popped object once.
    pool.PushAll();
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_TRUE(Idle(first, parent));
    // The queue goes on in push order: the remaining idle one, then the two pushed back.
    EXPECT_EQ(&pool.Pop(true).GetTransform(), &parent->GetChild(2));
    EXPECT_EQ(&pool.Pop(true), &first);
}

TEST_F(ObjectPool, PopOnAnEmptyQueueGrowsByOne) {
    Pool pool(*tokenTemplate, 0, parent);
    EXPECT_EQ(pool.Capacity(), 0);
    Token& made = pool.Pop(true);
    EXPECT_EQ(pool.Capacity(), 1);
    EXPECT_EQ(pool.InactiveCount(), 0);
    EXPECT_TRUE(made.GetGameObject().ActiveSelf());
    EXPECT_EQ(made.GetTransform().Parent(), parent);
    EXPECT_EQ(made.value, 7);
}

TEST_F(ObjectPool, PushQueuesWhatItIsGivenAndAdoptsForeignObjects) {
    Pool pool(*tokenTemplate, 1, parent);
    Token& idle = pool.Pop(false);
    pool.Push(&idle);
    pool.Push(&idle);  // no test for an object queued already
    EXPECT_EQ(pool.InactiveCount(), 2);
    EXPECT_EQ(pool.Capacity(), 1);
    EXPECT_EQ(&pool.Pop(true), &idle);
    EXPECT_EQ(&pool.Pop(true), &idle);

    auto& foreignObject = GameObject::Create("foreign");
    foreignObject.GetTransform().SetLocalPosition({4, 5, 6});
    Token& foreign = foreignObject.AddComponent<Token>();
    pool.Push(std::vector<Ref<Token>>{&foreign, nullptr});
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.InactiveCount(), 1);
    EXPECT_TRUE(Idle(foreign, parent));
    EXPECT_EQ(foreign.GetTransform().LocalPosition(), glm::vec3(4, 5, 6));  // local values kept

    // A destroyed object is ignored, also while its destruction is still pending.
    auto& doomed = GameObject::Create("doomed").AddComponent<Token>();
    Ref<Token> doomedRef(&doomed);  // taken while it lives: a destroyed object is never touched
    engine::Destroy(&doomed.GetGameObject());
    pool.Push(doomedRef);
    world.Step();
    pool.Push(doomedRef);
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.InactiveCount(), 1);
}

TEST_F(ObjectPool, PopSkipsIdleObjectsDestroyedBySomeoneElse) {
    Pool pool(*tokenTemplate, 2, parent);
    engine::Transform& firstIdle = parent->GetChild(0);
    engine::Transform& secondIdle = parent->GetChild(1);
    engine::Destroy(&firstIdle.GetGameObject());
    world.Step();

    // The next one is handed out active even when autoEnable is off.
    Token& popped = pool.Pop(false);
    EXPECT_EQ(&popped.GetTransform(), &secondIdle);
    EXPECT_TRUE(popped.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.InactiveCount(), 0);
    EXPECT_EQ(pool.Capacity(), 2);  // the dead entry stays registered
}

TEST_F(ObjectPool, ShrinkingDestroysIdleObjectsFirstThenObjectsInUse) {
    Pool pool(*tokenTemplate, 3, parent);
    Ref<Token> inUse = &pool.Pop(true);
    Ref<Token> idle1 = parent->GetChild(1).GetGameObject().GetComponent<Token>();
    Ref<Token> idle2 = parent->GetChild(2).GetGameObject().GetComponent<Token>();

    pool.SetCapacity(1);
    EXPECT_EQ(pool.Capacity(), 1);
    EXPECT_EQ(pool.InactiveCount(), 0);
    world.Step();
    EXPECT_FALSE(idle1);
    EXPECT_FALSE(idle2);
    EXPECT_TRUE(inUse);

    pool.Clear();
    EXPECT_EQ(pool.Capacity(), 0);
    world.Step();
    EXPECT_FALSE(inUse);

    pool.SetCapacity(-5);  // counts as 0
    EXPECT_EQ(pool.Capacity(), 0);
}

TEST_F(ObjectPool, ShrinkingDropsRegistrationsOfObjectsDestroyedElsewhere) {
    Pool pool(*tokenTemplate, 3, parent);
    Token& a = pool.Pop(true);
    Token& b = pool.Pop(true);
    Ref<Token> idle = parent->GetChild(2).GetGameObject().GetComponent<Token>();
    engine::Destroy(&a.GetGameObject());
    engine::Destroy(&b.GetGameObject());
    world.Step();

    pool.SetCapacity(1);  // the two dead entries go, the idle object stays
    EXPECT_EQ(pool.Capacity(), 1);
    world.Step();
    EXPECT_TRUE(idle);
    EXPECT_EQ(pool.InactiveCount(), 1);
}

TEST_F(ObjectPool, CreationRoutineMakesOneObjectPerStepAndCannotRestart) {
    Pool pool(*tokenTemplate, 2, parent);
    auto routine = pool.DoCreateObject(3);
    EXPECT_EQ(pool.Capacity(), 2);  // nothing before the first step
    for (int step = 1; step <= 3; ++step) {
        EXPECT_TRUE(routine.MoveNext());
        EXPECT_EQ(pool.Capacity(), 2 + step);
        EXPECT_EQ(pool.InactiveCount(), 2 + step);
    }
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(pool.Capacity(), 5);
    EXPECT_EQ(routine.Created(), 3);

    try {
        routine.Reset();
        FAIL() << "expected NotSupportedError";
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(),
                     "The pool's creation routine cannot be restarted; call DoCreateObject for a new routine.");
    }
    EXPECT_FALSE(pool.DoCreateObject(0).MoveNext());
}

}  // namespace
