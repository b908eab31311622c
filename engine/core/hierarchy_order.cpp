#include "engine/core/hierarchy_order.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

int Depth(const Transform* t) noexcept {
    int depth = 0;
    for (; t->Parent(); t = t->Parent()) ++depth;
    return depth;
}

// Position of `child` among its siblings (the children of its parent, or the roots of its scene).
int SiblingPosition(const Transform& child) noexcept { return child.GetSiblingIndex(); }

}  // namespace

bool HierarchyBefore(const GameObject& a, const GameObject& b) noexcept {
    if (&a == &b) return false;
    if (a.GetScene() != b.GetScene()) {
        const Engine* engine = Engine::CurrentOrNull();
        if (!engine) return false;
        return engine->SceneRank(a.GetScene()) < engine->SceneRank(b.GetScene());
    }
    const Transform* ta = &a.GetTransform();
    const Transform* tb = &b.GetTransform();
    int da = Depth(ta), db = Depth(tb);
    // An ancestor comes before its descendants.
    for (; da > db; --da) {
        ta = ta->Parent();
        if (ta == tb) return false;
    }
    for (; db > da; --db) {
        tb = tb->Parent();
        if (tb == ta) return true;
    }
    while (ta->Parent() != tb->Parent()) {
        ta = ta->Parent();
        tb = tb->Parent();
    }
    return SiblingPosition(*ta) < SiblingPosition(*tb);
}

}  // namespace engine
