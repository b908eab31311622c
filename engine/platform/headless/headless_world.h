#pragma once
// HeadlessWorld: one line to get a running engine for tests and tools.
//
//   engine::HeadlessWorld world;             // engine + headless platform + captured log
//   auto& scene = world.CreateScene("Test");
//   auto& go = engine::GameObject::Create("Ball");
//   world.Step(10);                           // ten frames of 1/60 s
//   EXPECT_TRUE(world.Log().Has("..."));
//
// Other engine modules add what they need through engine services and hooks;
// this class stays small.

#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/headless/headless_platform.h"

namespace engine {

class Scene;

class HeadlessWorld {
public:
    explicit HeadlessWorld(HeadlessOptions options = {}, EngineOptions engineOptions = {});
    ~HeadlessWorld();

    Engine& GetEngine() noexcept { return *engine_; }
    HeadlessPlatform& Platform() noexcept { return *platform_; }
    CaptureSink& Log() noexcept { return capture_.Sink(); }

    // An empty loaded scene (the first becomes the active scene).
    Scene& CreateScene(std::string name = "Test");

    // A loaded scene built from scene-file text ({"objects": [...]}), woken as a
    // loaded scene is. Throws DataError for bad text and leaves nothing behind.
    Scene& LoadSceneText(std::string name, std::string_view json);

    // Runs `frames` frames of the platform's frame time.
    void Step(int frames = 1);
    // Runs frames until at least `seconds` of frame time have passed.
    void StepSeconds(double seconds);
    // Runs frames until `done()` is true or `maxFrames` ran; returns whether it became true.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);

private:
    ScopedLogCapture capture_;
    HeadlessPlatform* platform_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
