#pragma once
// Which pairs of the 32 layers meet. Layer names live in engine::Layers.

#include <array>
#include <cstdint>

#include "engine/core/layers.h"

namespace engine {

// True for a layer number in 0..31.
constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// The mask with only this layer's bit set; 0 for a number outside 0..31.
constexpr std::uint32_t LayerBit(int layer) { return IsValidLayer(layer) ? (1u << layer) : 0u; }

// A plain value: copy it, edit it, hand it to PhysicsSettings or a PhysicsWorld.
class LayerCollisionMatrix {
public:
    // Every pair of layers collides.
    LayerCollisionMatrix() { rows_.fill(~0u); }

    // Whether shapes on these two layers meet (contacts, trigger overlaps and
    // character sweeps). Symmetric. False for a number outside 0..31.
    bool Collide(int a, int b) const {
        return IsValidLayer(a) && IsValidLayer(b) && (rows_[a] & LayerBit(b)) != 0;
    }
    // Sets both cells (a, b) and (b, a). Throws Error for a number outside 0..31.
    void SetCollide(int a, int b, bool collide);
    // Bit i is set when `layer` collides with layer i; 0 for a number outside 0..31.
    std::uint32_t CollisionMask(int layer) const { return IsValidLayer(layer) ? rows_[layer] : 0u; }
    // Every layer's mask, row i for layer i.
    const std::array<std::uint32_t, Layers::kCount>& Rows() const noexcept { return rows_; }

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

private:
    std::array<std::uint32_t, Layers::kCount> rows_;
};

}  // namespace engine
