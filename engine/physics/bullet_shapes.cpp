#include "engine/physics/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/bullet_convert.h"

namespace engine {

std::unique_ptr<btConvexInternalShape> MakeBulletShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box: return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(shape.radius, 2.0f * shape.halfSegment);
    }
    return nullptr;
}

ShapeDistance Distance(const WorldShape& aWorld, const btConvexShape& a, const WorldShape& bWorld,
                       const btConvexShape& b) {
    ShapeDistance out;
    if (AnalyticDistance(aWorld, bWorld, out)) return out;
    const btTransform aTransform = BulletTransform(aWorld);
    const btTransform bTransform = BulletTransform(bWorld);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depthSolver;
    btGjkPairDetector detector(&a, &b, &simplex, &depthSolver);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = aTransform;
    input.m_transformB = bTransform;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);

    if (!result.m_hasResult) {
        // Only deep, degenerate overlaps defeat both GJK and EPA: call it an
        // overlap and part the shapes along their centres.
        out.distance = -a.getMargin();
        const btVector3 apart = aTransform.getOrigin() - bTransform.getOrigin();
        if (apart.length2() > 1e-12f) out.normalOnB = ToGlm(apart.normalized());
        out.pointOnB = ToGlm(bTransform.getOrigin());
        return out;
    }
    out.distance = result.m_distance;
    out.normalOnB = ToGlm(result.m_normalOnBInWorld);
    out.pointOnB = ToGlm(result.m_pointInWorld);
    return out;
}

}  // namespace engine
