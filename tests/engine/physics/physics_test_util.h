#pragma once
// Small builders for physics tests.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"

namespace physics_test {

inline engine::ShapeId AddBox(engine::PhysicsWorld& world, const glm::vec3& center, const glm::vec3& size,
                              std::uint64_t handle, int layer = 0, bool trigger = false) {
    engine::ShapeDesc desc;
    desc.geometry = engine::ShapeGeometry::Box(size);
    desc.pose.position = center;
    desc.handle = handle;
    desc.layer = layer;
    desc.trigger = trigger;
    return world.CreateShape(desc);
}

inline engine::ShapeId AddSphere(engine::PhysicsWorld& world, const glm::vec3& center, float radius,
                                 std::uint64_t handle, int layer = 0, bool trigger = false) {
    engine::ShapeDesc desc;
    desc.geometry = engine::ShapeGeometry::Sphere(radius);
    desc.pose.position = center;
    desc.handle = handle;
    desc.layer = layer;
    desc.trigger = trigger;
    return world.CreateShape(desc);
}

inline engine::ShapePose At(const glm::vec3& position) {
    engine::ShapePose pose;
    pose.position = position;
    return pose;
}

}  // namespace physics_test
