#pragma once
// ComponentSinglton<T>: the base of a component of which one instance lives
// in the loaded scenes (GameRoot : ComponentSinglton<GameRoot>). The first
// instance created wins; a later one destroys its own component when it is
// created. The slot is never cleared by its instance: a destroyed instance
// reads as empty, and the next read of Instance() searches the loaded scenes.

#include "engine/base/errors.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"

template <class T>
class ComponentSinglton : public engine::Component {
public:
    // Set in the editor: the object carrying the registered instance survives scene loads.
    bool dontDestroyOnLoad = false;

    // The registered instance, else the first T on an active object of the loaded scenes.
    // Raises NullReferenceError "Can't find COMPONENT SINGLETON!" when there is none.
    static T& Instance() {
        if (T* live = instance_.Get()) return *live;
        instance_ = engine::FindObjectOfType<T>();
        T* found = instance_.Get();
        if (!found) throw engine::NullReferenceError("Can't find COMPONENT SINGLETON!");
        if (found->dontDestroyOnLoad) engine::SceneManager::DontDestroyOnLoad(found->GetGameObject());
        return *found;
    }

    void Reflect(engine::FieldVisitor& v) override { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

protected:
    static void SetInstance(T* value) {
        if (!value) {
            instance_.Reset();
            return;
        }
        T* current = instance_.Get();
        if (!current) {
            instance_ = value;
            if (value->dontDestroyOnLoad) engine::SceneManager::DontDestroyOnLoad(value->GetGameObject());
        } else if (current != value) {
            engine::Destroy(static_cast<engine::Object*>(value));
        }
    }

    // Registers this component as the instance. Overrides call the base first.
    void Awake() override { SetInstance(dynamic_cast<T*>(this)); }
    // Does nothing: the slot reads empty once the instance is destroyed.
    void OnDestroy() override {}

private:
    static inline engine::Ref<T> instance_;
};
