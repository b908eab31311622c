#pragma once
// Layer masks from layer names (the names of engine::Layers).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
    // The union of the bits of the named layers. Names that no layer carries
    // add nothing, so a mask of only unknown names is 0 (it matches nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t GetMask(const std::vector<std::string>& names);

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
};

}  // namespace engine
