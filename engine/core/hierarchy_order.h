#pragma once
// The engine's stable order of scene objects: scene load order (the scene of
// objects that survive loads last, templates outside every scene after all),
// then hierarchy order within a scene (a parent before its children, children
// and scene roots in their sibling order). Frame passes, finds and the UI use
// this order. Comparing walks both parent chains; it allocates nothing.

namespace engine {

class GameObject;

// True when `a` comes strictly before `b` in that order.
bool HierarchyBefore(const GameObject& a, const GameObject& b) noexcept;

}  // namespace engine
