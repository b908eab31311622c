#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount> Defaults() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = Defaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::ResetToDefaults() { Names() = Defaults(); }

}  // namespace engine
