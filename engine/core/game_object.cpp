#include "engine/core/game_object.h"

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform)
    : Object(std::move(name)),
      ownedTransform_(transform ? std::move(transform) : std::make_unique<Transform>()),
      transform_(ownedTransform_.get()),
      scene_(scene) {
    transform_->gameObject_ = this;
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) throw NotSupportedError("GameObject::Create needs a loaded scene; create or load one first.");
    return Create(std::move(name), scene);
}

GameObject& GameObject::Create(std::string name, Scene* scene, std::unique_ptr<Transform> transform) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, std::move(transform)));
    GameObject& ref = engine.AdoptObject(std::move(object));
    engine.Index().Add(ref.GetTransform());
    if (scene) scene->AddRoot(&ref);
    engine.MarkStructureChanged();
    return ref;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw NotSupportedError("A layer is a number from 0 to 31, not " + std::to_string(layer) + ".");
    if (layer == layer_) return;
    layer_ = layer;
    if (watchers_ > 0) NotifyWatchers();
}

void GameObject::NotifyWatchers() {
    for (const auto& c : components_)
        if (c->watching_) c->OnTransformOrLayerChanged();
}

void GameObject::RefreshActiveChain() noexcept {
    const Transform* parent = transform_->Parent();
    const bool chain = activeSelf_ && (!parent || parent->GetGameObject().activeChain_);
    if (chain == activeChain_) return;  // nothing below changes either
    activeChain_ = chain;
    for (Transform* child : transform_->Children()) child->GetGameObject().RefreshActiveChain();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveChain();
    if (auto* engine = Engine::CurrentOrNull()) engine->MarkStructureChanged();
    bool now = ActiveInHierarchy();
    if (now && !was) ComponentLifecycle::ActivateTree(*this);
    if (!now && was) ComponentLifecycle::DeactivateTree(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    if (dynamic_cast<Transform*>(component.get()))
        throw NotSupportedError("A GameObject has exactly one Transform; it cannot get another.");
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (auto* engine = Engine::CurrentOrNull()) engine->Index().Add(ref);
    if (auto* engine = Engine::CurrentOrNull()) engine->MarkStructureChanged();
    ComponentLifecycle::Activate(ref);
    return ref;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->Children()) child->GetGameObject().SetSceneRecursive(scene);
}

}  // namespace engine
