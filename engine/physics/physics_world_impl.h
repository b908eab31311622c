#pragma once
// The inside of PhysicsWorld, shared by its source files. Internal to the
// physics module.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_shape.h"

namespace engine {

struct ShapeRecord {
    // Room for partners made with the shape, so that a first contact while
    // the game runs does not allocate (the list keeps its room after that).
    static constexpr std::size_t kReservedPartners = 4;

    std::uint32_t generation = 0;
    bool alive = false;
    ShapeDesc desc;
    WorldShape world;
    float contactOffset = 0.0f;  // resolved from desc.contactOffset
    std::unique_ptr<btConvexInternalShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;            // enabled and registered with Bullet
    bool queued = false;             // waiting in Impl::changed
    bool loose = false;              // its broadphase bounds carry a margin (listed in Impl::loose)
    std::uint64_t examinedIn = 0;    // the contact update that last re-examined it
    std::vector<std::uint32_t> partners;  // slots it currently overlaps or touches
};

struct PhysicsWorld::Impl {
    Impl(const LayerCollisionMatrix& matrix, BroadphaseKind kind);
    ~Impl();

    ShapeRecord& Live(ShapeId id);
    const ShapeRecord& Live(ShapeId id) const;
    const ShapeRecord* Find(ShapeId id) const;
    ShapeId IdOf(std::uint32_t slot) const { return ShapeId{slot, records[slot].generation}; }

    void AddToBullet(ShapeRecord& record);
    void RemoveFromBullet(std::uint32_t slot);
    void Refresh(std::uint32_t slot);  // after pose or geometry changed
    void Move(std::uint32_t slot);     // after the pose's position alone changed (Refresh's result, cheaper)
    void LoosenBounds(std::uint32_t slot);
    void TightenSettledBounds();
    void Changed(std::uint32_t slot, bool solidChange);

    // Contact tracking (contact_update.cpp).
    void Unlink(std::uint32_t a, std::uint32_t b);
    void UnlinkAll(std::uint32_t slot);
    bool CanMeet(const ShapeRecord& a, const ShapeRecord& b) const;
    bool Meet(std::uint32_t a, std::uint32_t b, ContactEvent& event) const;
    void Reexamine(std::uint32_t slot);
    const std::vector<ContactEvent>& UpdateContacts();

    // A Bullet shape of `shape`'s kind and size for one query (sweep,
    // penetrations): the few sizes asked for last are kept, so a character
    // that sweeps every step makes no shape per query. Valid until the next call.
    btConvexInternalShape& QueryShape(const WorldShape& shape);
    // The same for `geometry` at `pose`, with `geometry` resolved at `pose`
    // (valid until the next call). The shape asked for last is kept resolved:
    // a character sweeps the same shape from a new place every time, and only
    // the centre is made again for it.
    btConvexInternalShape& QueryShapeAt(const ShapeGeometry& geometry, const ShapePose& pose,
                                        const WorldShape*& resolved) {
        if (lastQuery.shape && SameResolvedSize(lastQuery.geometry, lastQuery.pose, geometry, pose)) {
            lastQuery.resolved.center = ResolvedCenter(geometry, pose, lastQuery.resolved);
        } else {
            KeepLastQuery(geometry, pose);
        }
        resolved = &lastQuery.resolved;
        return *lastQuery.shape;
    }
    void KeepLastQuery(const ShapeGeometry& geometry, const ShapePose& pose);  // QueryShapeAt for a new shape

    // Broadphase candidates overlapping an AABB, in slot order.
    void Candidates(const btVector3& min, const btVector3& max, std::vector<std::uint32_t>& out) const;
    // The same in the broadphase's own order (which follows its tree, not the slots).
    void UnorderedCandidates(const btVector3& min, const btVector3& max, std::vector<std::uint32_t>& out) const;

    const LayerCollisionMatrix& matrix;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btNullPairCache pairCache;  // pairs are tracked by UpdateContacts, not by Bullet
    std::unique_ptr<btBroadphaseInterface> broadphase;
    btDbvtBroadphase* tree = nullptr;  // the broadphase when it is the tree (it can refit a shape in place)
    btCollisionWorld world;

    std::vector<ShapeRecord> records;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    std::vector<std::uint32_t> changed;
    std::vector<std::uint32_t> loose;
    std::vector<ContactEvent> events;
    std::array<std::uint32_t, Layers::kCount> matrixSeen{};
    std::uint64_t updateNumber = 0;
    std::uint64_t solidRevision = 0;
    float maxContactOffset = 0.0f;
    mutable std::vector<std::uint32_t> scratch;
    struct KeptQueryShape {
        WorldShape size;
        std::unique_ptr<btConvexInternalShape> shape;
    };
    static constexpr std::size_t kKeptQueryShapes = 4;
    std::array<KeptQueryShape, kKeptQueryShapes> queryShapes;
    std::size_t nextQueryShape = 0;  // the one replaced next when a new size comes
    struct LastQuery {
        ShapeGeometry geometry;
        ShapePose pose;  // its rotation and scale
        WorldShape resolved;
        btConvexInternalShape* shape = nullptr;  // one of queryShapes; none after one of them is replaced
    };
    LastQuery lastQuery;
    struct KeptShape {
        std::uint32_t generation = 0;
        bool alive = false;
        ShapeGeometry geometry;
        WorldShape resolved;  // at the origin, neither turned nor scaled
        std::unique_ptr<btConvexInternalShape> shape;
    };
    std::vector<KeptShape> keptShapes;  // by QueryShapeId::index
    std::vector<std::uint32_t> freeKeptShapes;
    const KeptShape& LiveKept(QueryShapeId id) const {
        if (id.index < keptShapes.size()) {
            const KeptShape& kept = keptShapes[id.index];
            if (kept.alive && kept.generation == id.generation) return kept;
        }
        ThrowReleasedQueryShape();
    }
    [[noreturn]] static void ThrowReleasedQueryShape();
    // Where a kept shape stands at `position` (ResolveShape's centre for it).
    static glm::vec3 KeptCenter(const KeptShape& kept, const glm::vec3& position) {
        ShapePose pose;
        pose.position = position;
        return ResolvedCenter(kept.geometry, pose, kept.resolved);
    }

    // The sweeps' and penetration tests' common part, once the shape stands where it starts.
    std::optional<SweepHit> SweepFrom(btConvexInternalShape& shape, const btTransform& from,
                                      const glm::vec3& displacement, float length, const SweepFilter& filter) const;
    void PenetrationsOf(const WorldShape& resolved, btConvexInternalShape& shape, const SweepFilter& filter,
                        std::vector<Penetration>& out) const;
    std::vector<std::uint32_t> meetingScratch;
};

// The slot of the shape a Bullet proxy stands for.
inline std::uint32_t SlotOf(const btBroadphaseProxy* proxy) {
    return static_cast<std::uint32_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
}

}  // namespace engine
