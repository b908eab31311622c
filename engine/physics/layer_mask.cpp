#include "engine/physics/layer_mask.h"

#include "engine/physics/physics_settings.h"

namespace engine {
namespace {

template <typename Names>
std::uint32_t MaskOf(const Names& names) {
    const PhysicsLayers& layers = PhysicsSettings::Layers();
    std::uint32_t mask = 0;
    for (const auto& name : names) mask |= LayerBit(layers.NameToLayer(name));
    return mask;
}

}  // namespace

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
std::uint32_t LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

int LayerMask::NameToLayer(std::string_view name) { return PhysicsSettings::Layers().NameToLayer(name); }
std::string LayerMask::LayerToName(int layer) { return PhysicsSettings::Layers().LayerToName(layer); }

}  // namespace engine
