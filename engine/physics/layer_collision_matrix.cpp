#include "engine/physics/layer_collision_matrix.h"

#include <string>

#include "engine/base/errors.h"

namespace engine {
namespace {

void RequireLayer(int layer) {
    if (!IsValidLayer(layer))
        throw Error("Physics layer " + std::to_string(layer) + " is out of range; layers are 0 to 31.");
}

}  // namespace

bool LayerCollisionMatrix::Collide(int a, int b) const {
    return IsValidLayer(a) && IsValidLayer(b) && (rows_[a] & LayerBit(b)) != 0;
}

void LayerCollisionMatrix::SetCollide(int a, int b, bool collide) {
    RequireLayer(a);
    RequireLayer(b);
    if (collide) {
        rows_[a] |= LayerBit(b);
        rows_[b] |= LayerBit(a);
    } else {
        rows_[a] &= ~LayerBit(b);
        rows_[b] &= ~LayerBit(a);
    }
}

std::uint32_t LayerCollisionMatrix::CollisionMask(int layer) const {
    return IsValidLayer(layer) ? rows_[layer] : 0u;
}

}  // namespace engine
