#pragma once
// Named layers 0..31. A few are named from the start ("Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5); the game names
// the rest through its layer settings asset.

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it). Numbers outside 0..31 are ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to the names of a fresh start.
    static void ResetToDefaults();
};

}  // namespace engine
