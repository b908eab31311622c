#include "engine/physics/layer_mask.h"

#include "engine/core/layers.h"
#include "engine/physics/layer_collision_matrix.h"

namespace engine {
namespace {

template <typename Names>
std::uint32_t MaskOf(const Names& names) {
    std::uint32_t mask = 0;
    for (const auto& name : names) mask |= LayerBit(Layers::NameToLayer(name));
    return mask;
}

}  // namespace

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
std::uint32_t LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
std::string LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

}  // namespace engine
