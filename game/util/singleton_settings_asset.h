#pragma once
// SingletonSettingsAsset<T>: the base of a settings asset of which one is
// packaged (GameSettings : SingletonSettingsAsset<GameSettings>). The first
// read loads every asset of type T from the resources and keeps the first;
// while none exists every read tries again and yields nullptr.

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/resources.h"

template <class T>
class SingletonSettingsAsset : public engine::SettingsAsset {
public:
    // The packaged asset, or nullptr when there is none.
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        return GetInstance();
    }

    // Makes `asset` the instance until it is destroyed (its engine ends) or
    // replaced: for tests and tools that load or build their settings
    // themselves instead of packaging them. nullptr lets the next read search
    // the resources again.
    static void SetInstance(T* asset) { instance_ = asset; }

private:
    static T* GetInstance() {
        auto all = engine::Resources::LoadAll<T>("");
        instance_ = all.empty() ? nullptr : all.front();
        return instance_.Get();
    }

    static inline engine::Ref<T> instance_;
};
