#include "engine/data/type_registry.h"

#include <map>

namespace engine {
namespace {

template <class T>
using Factories = std::map<std::string, std::function<std::unique_ptr<T>()>, std::less<>>;

Factories<Component>& ComponentFactories() {
    static Factories<Component> factories;
    return factories;
}

Factories<Asset>& AssetFactories() {
    static Factories<Asset> factories;
    return factories;
}

}  // namespace

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view typeName) {
    auto& f = ComponentFactories();
    auto it = f.find(typeName);
    return it == f.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view typeName) {
    auto& f = AssetFactories();
    auto it = f.find(typeName);
    return it == f.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view typeName) {
    return ComponentFactories().find(typeName) != ComponentFactories().end();
}

void TypeRegistry::AddComponentFactory(std::string name, std::function<std::unique_ptr<Component>()> factory) {
    ComponentFactories().emplace(std::move(name), std::move(factory));
}

void TypeRegistry::AddAssetFactory(std::string name, std::function<std::unique_ptr<Asset>()> factory) {
    AssetFactories().emplace(std::move(name), std::move(factory));
}

}  // namespace engine
