// PhysicsWorld's shapes: creation, changes, and their place in Bullet's broadphase.

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/errors.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

btDefaultCollisionConstructionInfo SmallPools() {
    // The world never runs Bullet's own pair processing, so its pools stay tiny.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

std::unique_ptr<btBroadphaseInterface> MakeBroadphase(BroadphaseKind kind, btOverlappingPairCache* pairs) {
    switch (kind) {
        case BroadphaseKind::SweepAndPrune:
            return std::make_unique<btAxisSweep3>(btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 16384,
                                                  pairs);
        case BroadphaseKind::BruteForce: return std::make_unique<btSimpleBroadphase>(16384, pairs);
        case BroadphaseKind::Tree: break;
    }
    return std::make_unique<btDbvtBroadphase>(pairs);
}

void RequireLayer(int layer) {
    if (!IsValidLayer(layer))
        throw Error("Shape layer " + std::to_string(layer) + " is out of range; layers are 0 to 31.");
}

float ResolveOffset(float offset) { return offset < 0.0f ? PhysicsSettings::DefaultContactOffset() : offset; }

class AabbVisitor : public btBroadphaseAabbCallback {
public:
    explicit AabbVisitor(std::vector<std::uint32_t>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(SlotOf(proxy));
        return true;
    }

private:
    std::vector<std::uint32_t>& out_;
};

}  // namespace

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(const LayerCollisionMatrix& matrix, BroadphaseKind kind)
    : matrix(matrix), configuration(SmallPools()), dispatcher(&configuration),
      broadphase(MakeBroadphase(kind, &pairCache)), world(&dispatcher, broadphase.get(), &configuration) {
    world.setForceUpdateAllAabbs(false);
    if (kind == BroadphaseKind::Tree) tree = static_cast<btDbvtBroadphase*>(broadphase.get());
    matrixSeen = matrix.Rows();
}

PhysicsWorld::Impl::~Impl() {
    for (ShapeRecord& record : records)
        if (record.inWorld) world.removeCollisionObject(record.object.get());
}

const ShapeRecord* PhysicsWorld::Impl::Find(ShapeId id) const {
    if (id.index >= records.size()) return nullptr;
    const ShapeRecord& record = records[id.index];
    return record.alive && record.generation == id.generation ? &record : nullptr;
}

const ShapeRecord& PhysicsWorld::Impl::Live(ShapeId id) const {
    const ShapeRecord* record = Find(id);
    if (!record) throw Error("The physics shape was destroyed or belongs to another world; create a new one.");
    return *record;
}

void PhysicsWorld::Impl::ThrowReleasedQueryShape() {
    throw Error("The query shape was released or belongs to another world; keep a new one.");
}

ShapeRecord& PhysicsWorld::Impl::Live(ShapeId id) { return const_cast<ShapeRecord&>(std::as_const(*this).Live(id)); }

void PhysicsWorld::Impl::AddToBullet(ShapeRecord& record) {
    // Filtering happens in our own callbacks, so Bullet's group and mask let everything through.
    world.addCollisionObject(record.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromBullet(std::uint32_t slot) {
    ShapeRecord& record = records[slot];
    if (!record.inWorld) return;
    world.removeCollisionObject(record.object.get());
    record.inWorld = false;
    UnlinkAll(slot);
}

void PhysicsWorld::Impl::Refresh(std::uint32_t id) {
    ShapeRecord& record = records[id];
    const WorldShape resolved = ResolveShape(record.desc.geometry, record.desc.pose);
    if (!resolved.SameSize(record.world) || !record.shape) {
        std::unique_ptr<btConvexInternalShape> shape = MakeBulletShape(resolved);
        record.object->setCollisionShape(shape.get());
        record.shape = std::move(shape);
    }
    record.world = resolved;
    record.object->setWorldTransform(BulletTransform(resolved));
    if (record.inWorld) LoosenBounds(id);
}

void PhysicsWorld::Impl::Move(std::uint32_t slot) {
    ShapeRecord& record = records[slot];
    record.world.center = ResolvedCenter(record.desc.geometry, record.desc.pose, record.world);
    record.object->setWorldTransform(BulletTransform(record.world));
    if (record.inWorld) LoosenBounds(slot);
}

void PhysicsWorld::Impl::LoosenBounds(std::uint32_t slot) {
    // The broadphase keeps a margin around a moved shape, so that a shape on
    // the move is not re-filed at every step; TightenSettledBounds takes the
    // margin off once it rests.
    ShapeRecord& record = records[slot];
    btVector3 min, max;
    record.shape->getAabb(record.object->getWorldTransform(), min, max);
    broadphase->setAabb(record.object->getBroadphaseHandle(), min, max, &dispatcher);
    if (!record.loose) {
        record.loose = true;
        loose.push_back(slot);
    }
}

void PhysicsWorld::Impl::TightenSettledBounds() {
    // Shapes changed since the last update are still moving; the others get
    // exact bounds again (re-filed), so that queries near them stay cheap.
    std::size_t kept = 0;
    for (const std::uint32_t slot : loose) {
        ShapeRecord& record = records[slot];
        if (!record.alive || !record.loose) continue;
        if (record.queued) {
            loose[kept++] = slot;
            continue;
        }
        record.loose = false;
        if (!record.inWorld) continue;
        if (tree) {
            // Refitted in place: no new broadphase proxy, so no allocation.
            btVector3 min, max;
            record.shape->getAabb(record.object->getWorldTransform(), min, max);
            tree->setAabbForceUpdate(record.object->getBroadphaseHandle(), min, max, &dispatcher);
            continue;
        }
        world.removeCollisionObject(record.object.get());
        AddToBullet(record);
    }
    loose.resize(kept);
}

btConvexInternalShape& PhysicsWorld::Impl::QueryShape(const WorldShape& shape) {
    for (KeptQueryShape& kept : queryShapes)
        if (kept.shape && kept.size.SameSize(shape)) return *kept.shape;
    KeptQueryShape& replaced = queryShapes[nextQueryShape];
    nextQueryShape = (nextQueryShape + 1) % queryShapes.size();
    if (lastQuery.shape == replaced.shape.get()) lastQuery.shape = nullptr;
    replaced.size = shape;
    replaced.shape = MakeBulletShape(shape);
    return *replaced.shape;
}

void PhysicsWorld::Impl::KeepLastQuery(const ShapeGeometry& geometry, const ShapePose& pose) {
    LastQuery& last = lastQuery;
    last.resolved = ResolveShape(geometry, pose);
    last.shape = &QueryShape(last.resolved);
    last.geometry = geometry;
    last.pose = pose;
}

void PhysicsWorld::Impl::Changed(std::uint32_t slot, bool solidChange) {
    ShapeRecord& record = records[slot];
    if (solidChange) ++solidRevision;
    if (!record.queued) {
        record.queued = true;
        changed.push_back(slot);
    }
}

void PhysicsWorld::Impl::Candidates(const btVector3& min, const btVector3& max,
                                    std::vector<std::uint32_t>& out) const {
    UnorderedCandidates(min, max, out);
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Impl::UnorderedCandidates(const btVector3& min, const btVector3& max,
                                             std::vector<std::uint32_t>& out) const {
    out.clear();
    AabbVisitor visitor(out);
    broadphase->aabbTest(min, max, visitor);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(const LayerCollisionMatrix& matrix, BroadphaseKind broadphase)
    : impl_(std::make_unique<Impl>(matrix, broadphase)) {}
PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsSettings::CollisionMatrix()) {}
PhysicsWorld::~PhysicsWorld() = default;

ShapeId PhysicsWorld::CreateShape(const ShapeDesc& desc) {
    RequireLayer(desc.layer);
    std::uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->records.size());
        impl_->records.emplace_back();
    }
    ShapeRecord& record = impl_->records[slot];
    record.alive = true;
    ++record.generation;
    record.desc = desc;
    record.contactOffset = ResolveOffset(desc.contactOffset);
    record.partners.reserve(ShapeRecord::kReservedPartners);
    impl_->maxContactOffset = std::max(impl_->maxContactOffset, record.contactOffset);
    record.object = std::make_unique<btCollisionObject>();
    record.object->setUserIndex(static_cast<int>(slot));
    record.shape.reset();
    record.loose = false;
    impl_->Refresh(slot);
    if (desc.enabled) impl_->AddToBullet(record);
    ++impl_->liveCount;
    impl_->Changed(slot, !desc.trigger);
    return impl_->IdOf(slot);
}

void PhysicsWorld::DestroyShape(ShapeId id) {
    if (!impl_->Find(id)) return;
    ShapeRecord& record = impl_->records[id.index];
    impl_->RemoveFromBullet(id.index);
    if (!record.desc.trigger) ++impl_->solidRevision;
    record.alive = false;
    record.object.reset();
    record.shape.reset();
    record.partners.clear();
    impl_->freeSlots.push_back(id.index);
    --impl_->liveCount;
}

bool PhysicsWorld::Contains(ShapeId id) const { return impl_->Find(id) != nullptr; }
std::size_t PhysicsWorld::ShapeCount() const { return impl_->liveCount; }
const LayerCollisionMatrix& PhysicsWorld::Matrix() const { return impl_->matrix; }
const ShapeDesc& PhysicsWorld::Desc(ShapeId id) const { return impl_->Live(id).desc; }
std::uint64_t PhysicsWorld::SolidRevision() const { return impl_->solidRevision; }

void PhysicsWorld::SetPose(ShapeId id, const ShapePose& pose) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.pose == pose) return;
    const bool moveOnly = SameResolvedSize(record.desc.geometry, record.desc.pose, record.desc.geometry, pose);
    record.desc.pose = pose;
    if (moveOnly) {
        impl_->Move(id.index);
    } else {
        impl_->Refresh(id.index);
    }
    impl_->Changed(id.index, !record.desc.trigger);
}

void PhysicsWorld::SetPosition(ShapeId id, const glm::vec3& position) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.pose.position == position) return;
    record.desc.pose.position = position;
    impl_->Move(id.index);
    impl_->Changed(id.index, !record.desc.trigger);
}

void PhysicsWorld::SetGeometry(ShapeId id, const ShapeGeometry& geometry) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.geometry == geometry) return;
    record.desc.geometry = geometry;
    impl_->Refresh(id.index);
    impl_->Changed(id.index, !record.desc.trigger);
}

void PhysicsWorld::SetLayer(ShapeId id, int layer) {
    RequireLayer(layer);
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.layer == layer) return;
    record.desc.layer = layer;
    impl_->Changed(id.index, !record.desc.trigger);
}

void PhysicsWorld::SetTrigger(ShapeId id, bool trigger) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.trigger == trigger) return;
    record.desc.trigger = trigger;
    // A pair keeps its kind from the moment it began; changing kind starts its pairs over.
    impl_->UnlinkAll(id.index);
    impl_->Changed(id.index, true);
}

void PhysicsWorld::SetEnabled(ShapeId id, bool enabled) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.enabled == enabled) return;
    record.desc.enabled = enabled;
    if (enabled) {
        impl_->AddToBullet(record);
    } else {
        impl_->RemoveFromBullet(id.index);
    }
    impl_->Changed(id.index, !record.desc.trigger);
}

void PhysicsWorld::SetContactOffset(ShapeId id, float offset) {
    ShapeRecord& record = impl_->Live(id);
    if (record.desc.contactOffset == offset) return;
    record.desc.contactOffset = offset;
    record.contactOffset = ResolveOffset(offset);
    impl_->maxContactOffset = std::max(impl_->maxContactOffset, record.contactOffset);
    impl_->Changed(id.index, false);
}

const std::vector<ContactEvent>& PhysicsWorld::UpdateContacts() { return impl_->UpdateContacts(); }

QueryShapeId PhysicsWorld::KeepQueryShape(const ShapeGeometry& geometry) {
    std::uint32_t index;
    if (!impl_->freeKeptShapes.empty()) {
        index = impl_->freeKeptShapes.back();
        impl_->freeKeptShapes.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->keptShapes.size());
        impl_->keptShapes.emplace_back();
    }
    Impl::KeptShape& kept = impl_->keptShapes[index];
    kept.alive = true;
    ++kept.generation;
    kept.geometry = geometry;
    kept.resolved = ResolveShape(geometry, ShapePose{});
    kept.shape = MakeBulletShape(kept.resolved);
    return QueryShapeId{index, kept.generation};
}

void PhysicsWorld::ReleaseQueryShape(QueryShapeId id) {
    if (id.index >= impl_->keptShapes.size()) return;
    Impl::KeptShape& kept = impl_->keptShapes[id.index];
    if (!kept.alive || kept.generation != id.generation) return;
    kept.alive = false;
    kept.shape.reset();
    impl_->freeKeptShapes.push_back(id.index);
}

}  // namespace engine
