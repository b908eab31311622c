#pragma once
// Scene: a loaded set of root objects, in hierarchy order. Scenes are made and
// owned by the SceneManager; a Scene* stays valid until the scene is unloaded.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& Name() const noexcept { return name_; }
    // The project path it was loaded from ("assets/scenes/Main.scene"), or empty for a made scene.
    const std::string& Path() const noexcept { return path_; }
    int Handle() const noexcept { return handle_; }
    bool IsLoaded() const noexcept { return loaded_; }

    // The root objects in hierarchy order (templates never appear here).
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    // The same, without a copy; valid until the roots change.
    const std::vector<GameObject*>& Roots() const noexcept { return roots_; }
    int RootCount() const noexcept { return static_cast<int>(roots_.size()); }

private:
    friend class SceneManager;
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    Scene(std::string name, std::string path, int handle)
        : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}

    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
