#include "engine/core/lifecycle.h"

#include <set>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
// The (component, hook) pairs whose exception has been logged. A hook that
// throws every frame is logged once: a log of thousands of equal lines hides
// what went wrong first. A component's entries go when it is torn down.
std::set<std::pair<ObjectId, std::string>>& LoggedFailures() {
    static std::set<std::pair<ObjectId, std::string>> failures;
    return failures;
}
}  // namespace

void ComponentLifecycle::Call(Component& component, void (Component::*hook)(), const char* hookName) {
    try {
        (component.*hook)();
    } catch (...) {
        if (!LoggedFailures().emplace(component.Id(), hookName).second) return;
        std::string where(component.TypeName());
        where += ".";
        where += hookName;
        where += " of '";
        where += component.ObjectName();
        where += "'";
        LogCurrentException(where);
    }
}

void ComponentLifecycle::Activate(Component& c) {
    if (c.destroyed_ || !c.gameObject_->ActiveInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Call(c, &Component::Awake, "Awake");
        // Awake may have disabled, deactivated or destroyed it.
        if (c.destroyed_ || !c.gameObject_->ActiveInHierarchy()) return;
    }
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        if (auto* engine = Engine::CurrentOrNull()) engine->Enlist(c);
        Call(c, &Component::OnEnable, "OnEnable");
    }
}

void ComponentLifecycle::Deactivate(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    if (auto* engine = Engine::CurrentOrNull()) engine->NoteDisabled(c);
    Call(c, &Component::OnDisable, "OnDisable");
}

void ComponentLifecycle::ActivateTree(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    Activate(*root.transform_);
    // A snapshot: hooks may add components or children.
    std::vector<Ref<Component>> components;
    for (auto& c : root.components_) components.emplace_back(c.get());
    for (auto& ref : components)
        if (auto* c = ref.Get()) Activate(*c);
    std::vector<Ref<Transform>> children(root.transform_->Children().begin(), root.transform_->Children().end());
    for (auto& child : children)
        if (auto* t = child.Get()) ActivateTree(t->GetGameObject());
}

void ComponentLifecycle::DeactivateTree(GameObject& root) {
    std::vector<Ref<Component>> components;
    for (auto& c : root.components_) components.emplace_back(c.get());
    for (auto& ref : components)
        if (auto* c = ref.Get()) Deactivate(*c);
    std::vector<Ref<Transform>> children(root.transform_->Children().begin(), root.transform_->Children().end());
    for (auto& child : children)
        if (auto* t = child.Get()) DeactivateTree(t->GetGameObject());
}

void ComponentLifecycle::Teardown(Component& c) {
    if (c.destroyed_) return;
    Deactivate(c);
    c.WatchTransformAndLayer(false);
    c.destroyed_ = true;
    if (c.destroySource_) c.destroySource_->Cancel();
    if (c.awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
    auto& failures = LoggedFailures();
    for (auto it = failures.lower_bound({c.Id(), std::string()}); it != failures.end() && it->first == c.Id();)
        it = failures.erase(it);
}

}  // namespace engine
