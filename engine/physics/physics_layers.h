#pragma once
// Named physics layers and the layer collision matrix.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The names of the 32 physics layers and which pairs of layers collide.
// A plain value: copy it, edit it, hand it to PhysicsSettings::SetLayers.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // "Default" on layer 0, "Ignore Raycast" on layer 2, every other layer
    // unnamed; every pair of layers collides.
    PhysicsLayers();

    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    const std::string& LayerToName(int layer) const;
    // The lowest layer with that name, or -1 when no layer has it (an empty
    // name never matches).
    int NameToLayer(std::string_view name) const;
    // Names (or renames) a layer; an empty name makes it unnamed again.
    // Throws Error for an index outside 0..31.
    void SetLayerName(int layer, std::string name);

    // Whether shapes on these two layers meet (contacts, trigger overlaps and
    // character sweeps). Symmetric. False for an index outside 0..31.
    bool Collide(int a, int b) const;
    // Sets both cells (a, b) and (b, a). Throws Error for an index outside 0..31.
    void SetCollide(int a, int b, bool collide);
    // Bit i is set when `layer` collides with layer i; 0 for an index outside 0..31.
    std::uint32_t CollisionMask(int layer) const;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

// True for a layer index in 0..31.
constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }

// The mask with only this layer's bit set; 0 for an index outside 0..31.
constexpr std::uint32_t LayerBit(int layer) { return IsValidLayer(layer) ? (1u << layer) : 0u; }

}  // namespace engine
