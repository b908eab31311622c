#include "engine/physics/physics_layers.h"

#include "engine/base/errors.h"

namespace engine {
namespace {

void RequireLayer(int layer) {
    if (!IsValidLayer(layer))
        throw Error("Physics layer " + std::to_string(layer) + " is out of range; layers are 0 to 31.");
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    matrix_.fill(~0u);
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return IsValidLayer(layer) ? names_[layer] : EmptyName();
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    RequireLayer(layer);
    names_[layer] = std::move(name);
}

bool PhysicsLayers::Collide(int a, int b) const {
    return IsValidLayer(a) && IsValidLayer(b) && (matrix_[a] & LayerBit(b)) != 0;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    RequireLayer(a);
    RequireLayer(b);
    if (collide) {
        matrix_[a] |= LayerBit(b);
        matrix_[b] |= LayerBit(a);
    } else {
        matrix_[a] &= ~LayerBit(b);
        matrix_[b] &= ~LayerBit(a);
    }
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return IsValidLayer(layer) ? matrix_[layer] : 0u;
}

}  // namespace engine
