#pragma once
// Internal: the engine's lifecycle calls on components, with exception
// containment. Not for game code.

namespace engine {

class Component;
class GameObject;

class ComponentLifecycle {
public:
    // Awake (if it has not run) and OnEnable (if it is now active and enabled).
    static void Activate(Component& component);
    // OnDisable if OnEnable ran.
    static void Deactivate(Component& component);
    // Activate every component of `root` and its active descendants, in hierarchy order.
    static void ActivateTree(GameObject& root);
    // Deactivate every component of `root` and its descendants that had OnEnable.
    static void DeactivateTree(GameObject& root);
    // OnDisable, the destroy token, OnDestroy (if Awake ran); marks it destroyed.
    static void Teardown(Component& component);
    // Calls a hook and logs an escaping exception with the hook and the
    // component's names: the first one only, for each component and hook.
    static void Call(Component& component, void (Component::*hook)(), const char* hookName);
};

}  // namespace engine
