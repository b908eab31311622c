#pragma once
// GameObject: a named scene object with a layer, an active flag, one Transform
// and any number of components. Objects live in a scene (or, for prefab
// templates, outside every scene) and are owned by the engine; hold them with
// Ref<GameObject> across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene. Throws
    // NotSupportedError when no scene is loaded.
    static GameObject& Create(std::string name = "GameObject");
    // A new object in `scene` (nullptr: a template outside every scene, which
    // takes no part in frames or finds). `transform` may be a RectTransform.
    static GameObject& Create(std::string name, Scene* scene, std::unique_ptr<Transform> transform = nullptr);

    ~GameObject() override;
    std::string_view TypeName() const override { return "GameObject"; }

    Transform& GetTransform() const noexcept { return *transform_; }
    Scene* GetScene() const noexcept { return scene_; }

    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const noexcept { return activeSelf_; }
    // Active itself and through all its parents, and not a template. Kept up
    // to date as objects are activated and re-parented, so it costs nothing.
    bool ActiveInHierarchy() const noexcept { return activeChain_ && scene_; }
    // Runs Awake/OnEnable or OnDisable on the components whose state changes.
    void SetActive(bool active);

    // Adds a component; Awake and OnEnable run at once if the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = Component::Make<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds an already-made component (used by loaders and cloning).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // The first component of type T (a Transform included), or nullptr.
    template <class T>
    T* GetComponent() const {
        if (auto* t = dynamic_cast<T*>(transform_)) return t;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectComponents(out);
        return out;
    }
    // Searches this object and then its descendants depth-first; inactive
    // objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchyOrTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->Parent())
            if (auto* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    // Every component but the Transform, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return components_; }

    bool IsTemplate() const noexcept { return scene_ == nullptr; }
    bool IsDestroyPending() const noexcept { return destroyPending_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    friend class ComponentLifecycle;
    friend class Component;
    friend void Destroy(Object* object);

    GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform);

    Component& Attach(std::unique_ptr<Component> component);
    bool ActiveInHierarchyOrTemplate() const noexcept { return activeChain_; }
    void SetSceneRecursive(Scene* scene);
    // Works activeChain_ out again here and below (after SetActive or a new parent).
    void RefreshActiveChain() noexcept;
    // OnTransformOrLayerChanged of the components that watch.
    void NotifyWatchers();

    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        if (auto* t = dynamic_cast<T*>(transform_)) out.push_back(t);
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchyOrTemplate()) return;
        CollectComponents(out);
        for (Transform* child : transform_->Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    std::unique_ptr<Transform> ownedTransform_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_;
    int layer_ = 0;
    std::uint16_t watchers_ = 0;  // components watching their transform and layer
    bool activeSelf_ = true;
    bool activeChain_ = true;  // active itself and through all its parents
    bool destroyPending_ = false;
};

}  // namespace engine
