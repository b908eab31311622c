#include "engine/core/objects.h"

namespace engine {

void Destroy(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyPending_) return;
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    Engine::Current().QueueDestroy(*object);
}

void DestroyImmediate(Object* object) {
    if (!object || dynamic_cast<Transform*>(object)) return;
    Engine& e = Engine::Current();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        e.DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        e.DestroyComponentNow(*c);
    }
}

}  // namespace engine
