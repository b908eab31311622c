#pragma once
// SceneManager: loads scenes by name or project path, single or additive, in
// the background. A load asked for in one frame completes in the scene-load
// stage of a later frame (all pending loads complete together, in the order
// they were asked for); its objects are awake and enabled by then, and the
// completion is seen by tasks at that frame's update stage. A single load
// unloads every other scene (but the one of objects that survive loads) when it
// completes, and the new scene becomes the active one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of one background scene load or unload.
class AsyncOperation {
public:
    bool IsDone() const noexcept { return done_; }
    float Progress() const noexcept { return done_ ? 1.0f : 0.0f; }
    // The scene that was loaded (nullptr until done, or when the load failed).
    Scene* GetScene() const noexcept { return scene_; }
    // Empty when the load succeeded.
    const std::string& ErrorMessage() const noexcept { return error_; }
    // Raised once, when the operation is done. A listener added after that never runs.
    Event<>& Completed() noexcept { return completed_; }

private:
    friend class SceneManager;
    friend class Engine;
    bool done_ = false;
    Scene* scene_ = nullptr;
    std::string error_;
    Event<> completed_{"scene load completed"};
};

// Where scene content comes from. The data module installs a loader of JSON
// scene files; tests may install their own.
class SceneContentLoader {
public:
    virtual ~SceneContentLoader() = default;
    // The project path of the scene with this name or path, or empty when there is none.
    virtual std::string ResolveScenePath(std::string_view nameOrPath) = 0;
    // Builds the objects of the scene file at `path` into `scene`, without any
    // lifecycle calls. On a bad file it throws engine::Error naming the file,
    // the place in it and the reason, and leaves nothing in the scene.
    virtual void LoadSceneContent(const std::string& path, Scene& scene) = 0;
};

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the next scene-load stage: OnDisable and OnDestroy of everything in it.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    // An empty scene, loaded at once (the first one made becomes active).
    static Scene& CreateScene(std::string name);

    static Scene* GetActiveScene();
    // Returns false if `scene` is not loaded.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    // Loaded scenes in load order (the scene of objects that survive loads is not counted).
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static std::vector<Scene*> LoadedScenes();

    // Moves a root object (and its children) to another loaded scene.
    static void MoveGameObjectToScene(GameObject& object, Scene& scene);
    // Moves the root of `object`'s hierarchy to the scene that never unloads.
    static void DontDestroyOnLoad(GameObject& object);

    // True when the game runs as a development build ("inside the editor");
    // the shipped game leaves it off.
    static bool IsEditor();
    static void SetIsEditor(bool isEditor);

    static void SetContentLoader(std::unique_ptr<SceneContentLoader> loader);
    static SceneContentLoader* ContentLoader();
};

}  // namespace engine
