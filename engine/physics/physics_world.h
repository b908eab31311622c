#pragma once
// A collision world of box, sphere and capsule shapes: ray casts, shape
// sweeps, overlap tests and, after each fixed step, the pairs that began to
// overlap or touch. It knows nothing of scene objects; each shape carries an
// opaque handle that its owner maps back. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_shape.h"

namespace engine {

// How a world finds the shapes near a ray, a sweep or another shape.
enum class BroadphaseKind {
    Tree,           // dynamic bounding-volume tree: any extent, cheap updates (the default)
    SweepAndPrune,  // sorted axes over a fixed box of +-1000 units around the origin
    BruteForce,     // every shape for every query; for comparison only
};

class PhysicsWorld {
public:
    // The world consults `matrix` (which must outlive it) at every sweep and
    // contact update.
    explicit PhysicsWorld(const LayerCollisionMatrix& matrix, BroadphaseKind broadphase = BroadphaseKind::Tree);
    // A world over PhysicsSettings::CollisionMatrix().
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds a shape; it takes part in queries at once and in contact updates
    // from the next UpdateContacts. Throws Error for a layer outside 0..31.
    ShapeId CreateShape(const ShapeDesc& desc);
    // Removes a shape and forgets its pairs. A stale or unset id does nothing.
    void DestroyShape(ShapeId id);
    // True while the id names a live shape of this world.
    bool Contains(ShapeId id) const;
    std::size_t ShapeCount() const;
    // The matrix this world consults.
    const LayerCollisionMatrix& Matrix() const;

    // Setters on a stale id throw Error. Setting a value equal to the current
    // one changes nothing (and costs no contact re-evaluation).
    void SetPose(ShapeId id, const ShapePose& pose);
    // SetPose with the pose's rotation and scale as they are: for a shape that only moves.
    void SetPosition(ShapeId id, const glm::vec3& position);
    void SetGeometry(ShapeId id, const ShapeGeometry& geometry);
    void SetLayer(ShapeId id, int layer);
    void SetTrigger(ShapeId id, bool trigger);
    // A disabled shape leaves every query at once and loses its pairs, so
    // enabling it again raises its overlaps anew.
    void SetEnabled(ShapeId id, bool enabled);
    void SetContactOffset(ShapeId id, float offset);
    // The shape's description as last set. Throws Error on a stale id.
    const ShapeDesc& Desc(ShapeId id) const;

    // The closest shape entered by the ray within maxDistance (infinity for
    // unlimited) whose layer bit is in layerMask. A zero direction or a
    // negative distance hits nothing. Disabled shapes are never hit.
    std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                  TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    // Every shape the same ray enters, closest first (ties by creation order).
    std::vector<RayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                   TriggerQuery triggers = TriggerQuery::UseGlobal) const;

    // The first solid shape that `geometry` at `pose` meets when moved by
    // `displacement` (without rotation). Shapes it already overlaps are met at
    // fraction 0 unless the motion leaves them.
    std::optional<SweepHit> Sweep(const ShapeGeometry& geometry, const ShapePose& pose, const glm::vec3& displacement,
                                  const SweepFilter& filter) const;
    // Appends to `out` every solid shape that `geometry` at `pose` overlaps.
    void Penetrations(const ShapeGeometry& geometry, const ShapePose& pose, const SweepFilter& filter,
                      std::vector<Penetration>& out) const;
    // Keeps `geometry`, neither turned nor scaled, ready for sweeps and
    // overlap tests from any position (a character's capsule, swept every
    // step): such a query finds its shape at once, and gives what Sweep and
    // Penetrations above give for `geometry` at a pose of that position alone.
    // Allocates; the queries do not. The queries and a release take the id
    // back; a query on a released id throws Error, a second release does nothing.
    QueryShapeId KeepQueryShape(const ShapeGeometry& geometry);
    void ReleaseQueryShape(QueryShapeId id);
    std::optional<SweepHit> Sweep(QueryShapeId shape, const glm::vec3& position, const glm::vec3& displacement,
                                  const SweepFilter& filter) const;
    void Penetrations(QueryShapeId shape, const glm::vec3& position, const SweepFilter& filter,
                      std::vector<Penetration>& out) const;

    // Makes ahead what a Sweep or Penetrations of `geometry` at `pose` builds
    // for its size, so that the first such query allocates nothing. The world
    // keeps this for the last few sizes queried.
    void PrepareQuery(const ShapeGeometry& geometry, const ShapePose& pose) const;

    // Increases whenever a solid shape appears, disappears, moves, resizes or
    // changes layer or kind; lets a mover skip work while nothing changed.
    std::uint64_t SolidRevision() const;

    // Call once after each fixed step. Returns the pairs that began since the
    // last call: a trigger and any other enabled shape overlapping, or two
    // solid shapes within their contact offsets, their layers colliding, their
    // owners different. A pair that stays raises once; one that separates and
    // meets again raises again. Only shapes changed since the last call are
    // re-examined. The list stays valid until the next call.
    const std::vector<ContactEvent>& UpdateContacts();

    // Opaque outside the physics module's own sources.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
