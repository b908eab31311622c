// The board workload on our physics layer: 40 floor cells and 12 obstacle
// boxes, a sphere-sized character (radius 0.25) driven at 5 units/s towards a
// cycle of waypoints under gravity by collide-and-slide, one 3-unit ray cast
// ahead per 50 Hz step, and the contact update that follows every fixed step.
//
// Usage: physics_board_bench [steps=50000] [broadphase=tree|sap|brute]
// Prints one line: RESULT ... steps_per_s=... us_per_step=... slides=... ray_hits=...

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/character_motion.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr float kSpeed = 5.0f, kGravity = 9.8f, kRadius = 0.25f, kDt = 0.02f;
constexpr int kObstacles[12][2] = {{1, 1}, {3, 1}, {2, 2}, {0, 3}, {4, 3}, {1, 4},
                                   {3, 4}, {2, 5}, {0, 6}, {4, 5}, {1, 6}, {3, 6}};
constexpr int kWaypoints[5][2] = {{0, 0}, {4, 7}, {4, 0}, {0, 7}, {2, 4}};

engine::BroadphaseKind ParseBroadphase(const char* text) {
    if (std::strcmp(text, "sap") == 0) return engine::BroadphaseKind::SweepAndPrune;
    if (std::strcmp(text, "brute") == 0) return engine::BroadphaseKind::BruteForce;
    return engine::BroadphaseKind::Tree;
}

const char* Name(engine::BroadphaseKind kind) {
    switch (kind) {
        case engine::BroadphaseKind::SweepAndPrune: return "sap";
        case engine::BroadphaseKind::BruteForce: return "brute";
        case engine::BroadphaseKind::Tree: break;
    }
    return "tree";
}

void AddBox(engine::PhysicsWorld& world, const glm::vec3& center, const glm::vec3& size, std::uint64_t handle) {
    engine::ShapeDesc desc;
    desc.geometry = engine::ShapeGeometry::Box(size);
    desc.pose.position = center;
    desc.handle = handle;
    world.CreateShape(desc);
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 50000;
    const engine::BroadphaseKind broadphase = ParseBroadphase(argc > 2 ? argv[2] : "tree");

    engine::LayerCollisionMatrix matrix;
    engine::PhysicsWorld world(matrix, broadphase);
    std::uint64_t handle = 1;
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 8; ++z) AddBox(world, {x + 0.5f, -0.25f, z + 0.5f}, {1.0f, 0.5f, 1.0f}, handle++);
    for (const auto& o : kObstacles) AddBox(world, {o[0] + 0.5f, 0.5f, o[1] + 0.5f}, glm::vec3(1.0f), handle++);

    const glm::vec3 start(0.5f, kRadius + 0.01f, 0.5f);
    engine::CharacterShape shape;
    shape.radius = kRadius;
    shape.height = 2.0f * kRadius;
    shape.skinWidth = 0.001f;
    shape.minMoveDistance = 0.0f;
    engine::CharacterMotion ball(world, start, shape, 0, handle++);

    glm::vec3 velocity(0.0f);
    long slides = 0, rayHits = 0, waypointsReached = 0, resets = 0, events = 0;
    ball.SetHitListener([&](const engine::CharacterHit& hit) {
        ++slides;
        velocity -= hit.normal * glm::dot(velocity, hit.normal);
    });
    events += static_cast<long>(world.UpdateContacts().size());  // the board's own first contacts

    int waypoint = 1, waypointSteps = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < steps; ++step) {
        glm::vec3 pos = ball.Center();
        glm::vec3 to(kWaypoints[waypoint][0] + 0.5f - pos.x, 0.0f, kWaypoints[waypoint][1] + 0.5f - pos.z);
        if (glm::length(to) < 0.3f || ++waypointSteps > 250) {
            if (glm::length(to) < 0.3f) ++waypointsReached;
            waypoint = (waypoint + 1) % 5;
            waypointSteps = 0;
            to = glm::vec3(kWaypoints[waypoint][0] + 0.5f - pos.x, 0.0f, kWaypoints[waypoint][1] + 0.5f - pos.z);
        }
        const glm::vec3 d = glm::normalize(to);
        velocity.x = d.x * kSpeed;
        velocity.z = d.z * kSpeed;
        velocity.y -= kGravity * kDt;
        ball.Move(velocity * kDt);
        pos = ball.Center();
        if (world.Raycast(pos, d, 3.0f, engine::kAllLayers, engine::TriggerQuery::Hit)) ++rayHits;
        events += static_cast<long>(world.UpdateContacts().size());
        if (pos.y < -2.0f) {
            ++resets;
            ball.SetCenter(start);
            velocity = glm::vec3(0.0f);
        }
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const glm::vec3 end = ball.Center();
    std::printf(
        "RESULT engine=deflect path=physics_world broadphase=%s steps=%d elapsed_s=%.6f steps_per_s=%.1f "
        "us_per_step=%.3f slides=%ld ray_hits=%ld wps=%ld resets=%ld contact_events=%ld final=(%.4f, %.4f, %.4f)\n",
        Name(broadphase), steps, elapsed, steps / elapsed, elapsed * 1e6 / steps, slides, rayHits, waypointsReached,
        resets, events, end.x, end.y, end.z);
    return 0;
}
