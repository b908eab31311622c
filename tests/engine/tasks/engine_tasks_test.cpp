#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_service.h"
#include "engine/tasks/wait.h"
#include "probe.h"

namespace engine {
namespace {

using testing::Probe;

std::vector<std::string> gEvents;
int gLocalsAlive = 0;

void Note(const std::string& what) { gEvents.push_back(what + " " + std::to_string(Time::FrameCount())); }

// Starts a delay from Start, the way a level's sequences begin.
class Delayed : public Component {
    DEFLECT_COMPONENT(Delayed)
public:
    bool passDestroyToken = false;
    std::int64_t watchFrame = -1;  // the frame whose Update and LateUpdate are noted

    void Start() override { Run(); }
    void Update() override {
        if (Time::FrameCount() == watchFrame) Note("Update");
    }
    void LateUpdate() override {
        if (Time::FrameCount() == watchFrame) Note("LateUpdate");
    }

private:
    Task Run() {
        Probe probe(gLocalsAlive);
        auto token = passDestroyToken ? DestroyCancellationToken() : CancellationToken();
        if (!co_await Delay(500, token)) {
            Note("cancelled");  // never: a destroyed owner is not resumed
            co_return;
        }
        Note("resumed");
        co_await NextFrame();
        throw Error("the board is gone");
    }
};

class EngineTasks : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        gLocalsAlive = 0;
    }
    HeadlessWorld world;  // 1/60 s frames
    Scene& scene = world.CreateScene();
};

TEST_F(EngineTasks, DelayBegunInStartResumesInTheUpdateStageOfItsFrame) {
    GameObject::Create("gates").AddComponent<Delayed>().watchFrame = 31;
    world.Step(40);
    // Start ran in frame 1 at time 1/60 s; 500 ms later is frame 31. The
    // continuation runs after that frame's Update and before its LateUpdate.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Update 31", "resumed 31", "LateUpdate 31"}));
    EXPECT_EQ(world.Log().Lines(LogLevel::Error),
              (std::vector<std::string>{"Exception in task Delayed.Run: the board is gone"}));
    EXPECT_EQ(gLocalsAlive, 0);
}

TEST_F(EngineTasks, ScaledDelayFollowsTheTimeScale) {
    Time::SetTimeScale(0.5f);
    GameObject::Create("gates").AddComponent<Delayed>();
    world.Step(70);
    // Game time runs at half speed from frame 1 (1/120 s), so 500 ms more of it takes 60 frames.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"resumed 61"}));
}

TEST_F(EngineTasks, ComponentDestroyedDuringTheWaitIsNeverResumed) {
    for (bool passDestroyToken : {false, true}) {
        SCOPED_TRACE(passDestroyToken ? "waiting on its destroy token" : "waiting without a token");
        gEvents.clear();
        auto& object = GameObject::Create("gates");
        auto& delayed = object.AddComponent<Delayed>();
        delayed.passDestroyToken = passDestroyToken;
        world.Step(10);
        EXPECT_EQ(gLocalsAlive, 1);
        Destroy(&object);
        world.Step(1);  // freed at the end of this frame
        world.Step(1);  // the next tick destroys the task's frame
        EXPECT_EQ(gLocalsAlive, 0);
        world.Step(40);
        EXPECT_TRUE(gEvents.empty());
        EXPECT_EQ(TaskService::Current().WaitCount(), 0u);
        EXPECT_EQ(TaskService::Current().BackgroundTaskCount(), 0u);
    }
}

TEST_F(EngineTasks, EngineGoingAwayDestroysWaitingFrames) {
    {
        HeadlessWorld other;
        other.CreateScene();
        GameObject::Create("gates").AddComponent<Delayed>();
        other.Step(2);
        EXPECT_EQ(gLocalsAlive, 1);
    }
    EXPECT_EQ(gLocalsAlive, 0);
}

}  // namespace
}  // namespace engine
