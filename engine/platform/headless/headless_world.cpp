#include "engine/platform/headless/headless_world.h"

#include "engine/core/scene_manager.h"
#include "engine/data/data_module.h"
#include "engine/platform/engine_types.h"

namespace engine {

HeadlessWorld::HeadlessWorld(HeadlessOptions options, EngineOptions engineOptions) : capture_(true) {
    auto platform = std::make_unique<HeadlessPlatform>(options);
    platform_ = platform.get();
    engine_ = std::make_unique<Engine>(std::move(platform), engineOptions);
    InstallDataLoading();
    RegisterEngineTypes();
}

HeadlessWorld::~HeadlessWorld() { engine_.reset(); }

Scene& HeadlessWorld::CreateScene(std::string name) { return SceneManager::CreateScene(std::move(name)); }

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(platform_->Options().frameTime);
}

void HeadlessWorld::StepSeconds(double seconds) {
    double done = 0;
    while (done + 1e-9 < seconds) {
        engine_->Frame(platform_->Options().frameTime);
        done += platform_->Options().frameTime;
    }
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->Frame(platform_->Options().frameTime);
    }
    return done();
}

}  // namespace engine
