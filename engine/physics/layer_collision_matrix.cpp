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

}  // namespace engine
