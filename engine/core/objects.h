#pragma once
// Engine-wide object operations: deferred destruction and finding components
// of the loaded scenes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

// Destroys a GameObject (with its children) or a single component at the end
// of this frame's update stage (the destroy-queue flush); until then it stays
// usable, afterwards every Ref to it reads empty. A Transform cannot be
// destroyed on its own (destroy its GameObject). nullptr is ignored.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
    Destroy(static_cast<Object*>(ref.Get()));
}
// Destroys at once (OnDisable, OnDestroy, freed). For tools and teardown.
void DestroyImmediate(Object* object);

// The first component of type T on an active object of the loaded scenes (in
// load order, then hierarchy order), enabled or not; nullptr when none.
// Looks only at the components of the types that derive from T, through the
// engine's index: it never walks the scenes (see component_index.h).
template <class T>
T* FindObjectOfType() {
    return Engine::Current().Index().FindFirst<T>();
}

// Every such component, in that order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    return Engine::Current().Index().FindAll<T>();
}

}  // namespace engine
