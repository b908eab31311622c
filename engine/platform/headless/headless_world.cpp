#include "engine/platform/headless/headless_world.h"

#include <nlohmann/json.hpp>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_error.h"
#include "engine/data/object_builder.h"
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

Scene& HeadlessWorld::LoadSceneText(std::string name, std::string_view json) {
    std::string file = "(scene text " + name + ")";
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file, "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
        throw DataError(file, "/objects", "expected {\"objects\": [...]}");
    ObjectBuilder builder(file);
    for (std::size_t i = 0; i < root["objects"].size(); ++i)
        builder.Build(root["objects"][i], "/objects/" + std::to_string(i), nullptr);
    builder.ApplyFields();
    Scene& scene = SceneManager::CreateScene(std::move(name));
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : builder.Release()) {
        SceneManager::MoveGameObjectToScene(*r, scene);
        roots.emplace_back(r);
    }
    for (auto& r : roots)
        if (auto* object = r.Get()) ComponentLifecycle::ActivateTree(*object);
    return scene;
}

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
