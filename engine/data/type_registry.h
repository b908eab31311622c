#pragma once
// The types data files may name: components (in scene and prefab files) and
// assets (in settings-asset files). Each module registers its types once at
// start-up (RegisterXxxTypes functions); registering a name twice keeps the
// first registration.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/asset.h"

namespace engine {

class TypeRegistry {
public:
    template <class T>
    static void RegisterComponent() {
        AddComponentFactory(std::string(T::kTypeName), [] { return std::unique_ptr<Component>(Component::Make<T>()); });
    }
    template <class T>
    static void RegisterAsset() {
        AddAssetFactory(std::string(T::kTypeName), [] { return std::unique_ptr<Asset>(new T()); });
    }

    // nullptr when the name is not registered.
    static std::unique_ptr<Component> CreateComponent(std::string_view typeName);
    static std::unique_ptr<Asset> CreateAsset(std::string_view typeName);
    static bool HasComponent(std::string_view typeName);

    static void AddComponentFactory(std::string name, std::function<std::unique_ptr<Component>()> factory);
    static void AddAssetFactory(std::string name, std::function<std::unique_ptr<Asset>()> factory);
};

}  // namespace engine
