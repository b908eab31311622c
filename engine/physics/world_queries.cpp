// PhysicsWorld's queries: ray casts, shape sweeps and overlap tests.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Rays longer than this are cut short in the broadphase; shapes are tested
// exactly, so the cut costs no precision.
constexpr float kFarRay = 1e7f;
constexpr float kRayPad = 0.01f;

bool RayWantsTriggers(TriggerQuery triggers) {
    return triggers == TriggerQuery::Hit ||
           (triggers == TriggerQuery::UseGlobal && PhysicsSettings::QueriesHitTriggers());
}

bool SweepAccepts(const ShapeRecord& record, std::uint32_t slot, const SweepFilter& filter) {
    return record.alive && record.inWorld && !record.desc.trigger &&
           (filter.layerMask & LayerBit(record.desc.layer)) != 0 &&
           !(filter.ignore.index == slot && filter.ignore.generation == record.generation) &&
           !(filter.ignoreOwner != 0 && filter.ignoreOwner == record.desc.owner);
}

// Visits the shapes whose broadphase boxes a ray crosses, and tests each exactly.
class RayVisitor : public btBroadphaseRayCallback {
public:
    RayVisitor(const PhysicsWorld::Impl& impl, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               std::uint32_t mask, bool triggers, std::vector<RayHit>* all)
        : impl_(impl), origin_(origin), direction_(direction), maxDistance_(maxDistance), mask_(mask),
          triggers_(triggers), all_(all) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // Padded: the broadphase culls boxes that start exactly at the ray's end.
        m_lambda_max = std::min(maxDistance, kFarRay) + kRayPad;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const std::uint32_t slot = SlotOf(proxy);
        const ShapeRecord& record = impl_.records[slot];
        if (!record.inWorld || (mask_ & LayerBit(record.desc.layer)) == 0) return true;
        if (record.desc.trigger && !triggers_) return true;
        const float limit = all_ ? maxDistance_ : (best_ ? best_->distance : maxDistance_);
        float distance;
        glm::vec3 normal;
        const bool crosses = record.world.kind == ShapeKind::Box && record.world.aligned
                             ? IntersectAlignedBox(record.world, origin_, direction_, limit, distance, normal)
                             : IntersectRay(record.world, origin_, direction_, limit, distance, normal);
        if (!crosses) return true;
        RayHit hit{origin_ + direction_ * distance, normal, distance, impl_.IdOf(slot), record.desc.handle};
        if (all_) {
            all_->push_back(hit);
        } else if (!best_ || distance < best_->distance ||
                   (distance == best_->distance && slot < best_->shape.index)) {
            best_ = hit;
        }
        return true;
    }

    const std::optional<RayHit>& Best() const { return best_; }

private:
    const PhysicsWorld::Impl& impl_;
    glm::vec3 origin_, direction_;
    float maxDistance_;
    std::uint32_t mask_;
    bool triggers_;
    std::vector<RayHit>* all_;
    std::optional<RayHit> best_;
};

class SweepVisitor : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepVisitor(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, const SweepFilter& filter)
        : ClosestConvexResultCallback(from, to), impl_(impl), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const std::uint32_t slot = SlotOf(proxy);
        return SweepAccepts(impl_.records[slot], slot, filter_);
    }

private:
    const PhysicsWorld::Impl& impl_;
    const SweepFilter& filter_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, TriggerQuery triggers) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || layerMask == 0) return std::nullopt;
    const glm::vec3 unit = direction / length;
    RayVisitor visitor(*impl_, origin, unit, maxDistance, layerMask, RayWantsTriggers(triggers), nullptr);
    impl_->broadphase->rayTest(ToBullet(origin), ToBullet(origin + unit * visitor.m_lambda_max), visitor);
    return visitor.Best();
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                             std::uint32_t layerMask, TriggerQuery triggers) const {
    std::vector<RayHit> hits;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || layerMask == 0) return hits;
    const glm::vec3 unit = direction / length;
    RayVisitor visitor(*impl_, origin, unit, maxDistance, layerMask, RayWantsTriggers(triggers), &hits);
    impl_->broadphase->rayTest(ToBullet(origin), ToBullet(origin + unit * visitor.m_lambda_max), visitor);
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.shape.index < b.shape.index;
    });
    return hits;
}

std::optional<SweepHit> PhysicsWorld::Sweep(const ShapeGeometry& geometry, const ShapePose& pose,
                                            const glm::vec3& displacement, const SweepFilter& filter) const {
    const float length = glm::length(displacement);
    if (!(length > 1e-7f)) return std::nullopt;
    const WorldShape* resolved = nullptr;
    btConvexInternalShape& shape = impl_->QueryShapeAt(geometry, pose, resolved);
    return impl_->SweepFrom(shape, BulletTransform(*resolved), displacement, length, filter);
}

std::optional<SweepHit> PhysicsWorld::Sweep(QueryShapeId shape, const glm::vec3& position,
                                            const glm::vec3& displacement, const SweepFilter& filter) const {
    const Impl::KeptShape& kept = impl_->LiveKept(shape);
    const float length = glm::length(displacement);
    if (!(length > 1e-7f)) return std::nullopt;
    return impl_->SweepFrom(*kept.shape, AlignedTransform(Impl::KeptCenter(kept, position)), displacement, length,
                            filter);
}

std::optional<SweepHit> PhysicsWorld::Impl::SweepFrom(btConvexInternalShape& shape, const btTransform& from,
                                                      const glm::vec3& displacement, float length,
                                                      const SweepFilter& filter) const {
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBullet(displacement));
    SweepVisitor visitor(*this, from.getOrigin(), to.getOrigin(), filter);
    world.convexSweepTest(&shape, from, to, visitor, 0.0f);
    if (!visitor.hasHit()) return std::nullopt;
    const std::uint32_t slot = static_cast<std::uint32_t>(visitor.m_hitCollisionObject->getUserIndex());
    SweepHit hit;
    hit.fraction = visitor.m_closestHitFraction;
    hit.distance = hit.fraction * length;
    hit.point = ToGlm(visitor.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(visitor.m_hitNormalWorld));
    hit.shape = IdOf(slot);
    hit.handle = records[slot].desc.handle;
    return hit;
}

void PhysicsWorld::PrepareQuery(const ShapeGeometry& geometry, const ShapePose& pose) const {
    impl_->QueryShape(ResolveShape(geometry, pose));
}

void PhysicsWorld::Penetrations(const ShapeGeometry& geometry, const ShapePose& pose, const SweepFilter& filter,
                                std::vector<Penetration>& out) const {
    const WorldShape* resolved = nullptr;
    btConvexInternalShape& shape = impl_->QueryShapeAt(geometry, pose, resolved);
    impl_->PenetrationsOf(*resolved, shape, filter, out);  // asks for no other query shape
}

void PhysicsWorld::Penetrations(QueryShapeId shape, const glm::vec3& position, const SweepFilter& filter,
                                std::vector<Penetration>& out) const {
    const Impl::KeptShape& kept = impl_->LiveKept(shape);
    WorldShape resolved = kept.resolved;
    resolved.center = Impl::KeptCenter(kept, position);
    impl_->PenetrationsOf(resolved, *kept.shape, filter, out);
}

void PhysicsWorld::Impl::PenetrationsOf(const WorldShape& resolved, btConvexInternalShape& shape,
                                        const SweepFilter& filter, std::vector<Penetration>& out) const {
    const btTransform transform = BulletTransform(resolved);
    btVector3 min, max;
    shape.getAabb(transform, min, max);
    Candidates(min, max, scratch);
    for (const std::uint32_t slot : scratch) {
        const ShapeRecord& record = records[slot];
        if (!SweepAccepts(record, slot, filter)) continue;
        const ShapeDistance d = Distance(resolved, shape, record.world, *record.shape);
        if (d.distance < 0.0f) out.push_back(Penetration{IdOf(slot), record.desc.handle, d.normalOnB, -d.distance});
    }
}

}  // namespace engine
