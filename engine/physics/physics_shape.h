#pragma once
// What a physics world holds: shapes, each with its geometry, pose, layer,
// flags and an opaque handle that the owner maps back to its own object.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Names one shape of one PhysicsWorld. The generation makes an id of a
// destroyed shape stale, even when its slot is reused.
struct ShapeId {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    // False for a default-constructed id; says nothing about liveness.
    bool IsSet() const { return index != kNoIndex; }
    friend bool operator==(const ShapeId&, const ShapeId&) = default;
};

// A query shape a world keeps for one owner's repeated queries
// (PhysicsWorld::KeepQueryShape); it is not a shape in the world.
struct QueryShapeId {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    // False for a default-constructed id; says nothing about liveness.
    bool IsSet() const { return index != kNoIndex; }
    friend bool operator==(const QueryShapeId&, const QueryShapeId&) = default;
};

enum class ShapeKind { Box, Sphere, Capsule };

// The shape in its owner's local space, before the pose's scale.
struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};  // offset from the pose's position, scaled and rotated with it
    glm::vec3 size{1.0f};    // box: full edge lengths
    float radius = 0.5f;     // sphere and capsule
    float height = 2.0f;     // capsule: total length along local y, both caps included

    static ShapeGeometry Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    static ShapeGeometry Sphere(float radius, const glm::vec3& center = glm::vec3(0.0f));
    static ShapeGeometry Capsule(float radius, float height, const glm::vec3& center = glm::vec3(0.0f));

    friend bool operator==(const ShapeGeometry&, const ShapeGeometry&) = default;
};

// Where the shape's owner stands. Scale acts per axis on a box; a sphere takes
// the largest axis; a capsule takes the largest of x and z for its radius and
// y for its height. Negative scale mirrors the centre and sizes by magnitude.
struct ShapePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    friend bool operator==(const ShapePose&, const ShapePose&) = default;
};

// Everything needed to create a shape.
struct ShapeDesc {
    ShapeGeometry geometry;
    ShapePose pose;
    int layer = 0;          // 0..31
    bool trigger = false;   // a trigger reports overlaps and stops no sweep; rays see it only when asked to
    bool enabled = true;    // a disabled shape takes part in no query and no event
    std::uint64_t handle = 0;  // returned in every hit and event
    // Shapes with the same non-zero owner never meet each other (no events,
    // sweeps of one ignore the others). Ray casts ignore it.
    std::uint64_t owner = 0;
    // Two solid shapes touch when their distance is at most the sum of their
    // offsets; negative means PhysicsSettings::DefaultContactOffset().
    float contactOffset = -1.0f;
};

}  // namespace engine
