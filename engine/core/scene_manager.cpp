#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// "assets/levels/Level_1.scene" -> "Level_1".
std::string NameFromPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    Engine::PendingSceneOp pending{op, {}, std::string(nameOrPath), mode, nullptr};
    std::string path = e.contentLoader_ ? e.contentLoader_->ResolveScenePath(nameOrPath) : std::string();
    if (path.empty()) {
        op->error_ = "Scene '" + std::string(nameOrPath) +
                     "' could not be loaded: no scene of that name or path is packaged with the game.";
        Log::Error(op->error_);
    } else {
        pending.path = path;
        pending.name = NameFromPath(path);
    }
    e.pendingSceneOps_.push_back(std::move(pending));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    if (!scene) throw MissingArgumentError("scene", "UnloadSceneAsync needs a scene to unload.");
    e.pendingSceneOps_.push_back(Engine::PendingSceneOp{op, {}, scene->Name(), LoadSceneMode::Additive, scene});
    return op;
}

Scene& SceneManager::CreateScene(std::string name) {
    Engine& e = Engine::Current();
    std::unique_ptr<Scene> scene(new Scene(std::move(name), {}, e.nextSceneHandle_++));
    scene->loaded_ = true;
    Scene& ref = *scene;
    e.scenes_.push_back(std::move(scene));
    if (!e.activeScene_) e.activeScene_ = &ref;
    e.MarkStructureChanged();
    return ref;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene_; }

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine& e = Engine::Current();
    if (!scene || !scene->IsLoaded() || scene == e.dontDestroyScene_.get()) return false;
    e.activeScene_ = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Engine::Current().scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    for (auto& s : Engine::Current().scenes_)
        if (s->Path() == path) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().scenes_;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Engine::Current().scenes_) out.push_back(s.get());
    return out;
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.GetTransform().Parent())
        throw NotSupportedError("Only a root object can move to another scene; '" + object.Name() + "' has a parent.");
    if (object.GetScene() == &scene) return;
    if (Scene* old = object.GetScene()) old->RemoveRoot(&object);
    scene.AddRoot(&object);
    object.SetSceneRecursive(&scene);
    Engine::Current().MarkHierarchyReordered();
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Engine& e = Engine::Current();
    if (!e.dontDestroyScene_) {
        e.dontDestroyScene_.reset(new Scene("DontDestroyOnLoad", {}, e.nextSceneHandle_++));
        e.dontDestroyScene_->loaded_ = true;
    }
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.IsTemplate()) return;
    MoveGameObjectToScene(root, *e.dontDestroyScene_);
}

bool SceneManager::IsEditor() { return Engine::Current().isEditor_; }
void SceneManager::SetIsEditor(bool isEditor) { Engine::Current().isEditor_ = isEditor; }

void SceneManager::SetContentLoader(std::unique_ptr<SceneContentLoader> loader) {
    Engine::Current().contentLoader_ = std::move(loader);
}

SceneContentLoader* SceneManager::ContentLoader() { return Engine::Current().contentLoader_.get(); }

}  // namespace engine
