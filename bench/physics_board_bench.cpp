// The board workload: 40 floor cells and 12 obstacle boxes, a sphere-sized
// character (radius 0.25) driven at 5 units/s towards a cycle of waypoints
// under gravity by collide-and-slide, and one 3-unit ray cast ahead per
// 50 Hz physics step, for 50,000 steps.
//
// Two paths over the same workload:
//   engine  scene objects with BoxCollider and CharacterController components,
//           one headless engine frame per physics step (FixedUpdate, physics
//           sync, contact events), rays through Physics::Raycast
//   world   the PhysicsWorld and CharacterMotion layer driven directly, with a
//           contact update after every step
//
// With tiles=N the board is laid N x N times (40 N^2 cells), one unit apart
// (spacing 6x9) or edge to edge (spacing 5x8); the ball plays on the first
// copy, the others only have to cost nothing.
//
// Usage: physics_board_bench [steps=50000] [path=engine|world|both] [broadphase=tree|sap|brute] [tiles=1]
//                            [spacing=6x9|5x8]
// Prints one RESULT line per path: ... cells=... steps_per_s=... us_per_step=... slides=... ray_hits=...
// final=(x, y, z) exact=(...): the ball's last position, rounded and bit for bit (any change to the
// ball's floating-point path shows in the second).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_motion.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless/headless_world.h"

namespace {

constexpr float kSpeed = 5.0f, kGravity = 9.8f, kRadius = 0.25f, kDt = 0.02f;
constexpr int kObstacles[12][2] = {{1, 1}, {3, 1}, {2, 2}, {0, 3}, {4, 3}, {1, 4},
                                   {3, 4}, {2, 5}, {0, 6}, {4, 5}, {1, 6}, {3, 6}};
constexpr int kWaypoints[5][2] = {{0, 0}, {4, 7}, {4, 0}, {0, 7}, {2, 4}};
const glm::vec3 kStart(0.5f, kRadius + 0.01f, 0.5f);

struct Counters {
    long slides = 0, rayHits = 0, waypointsReached = 0, resets = 0;
};

// The per-step steering of both paths: heads for the current waypoint,
// moves, casts the ray ahead and puts a fallen ball back.
class Driver {
public:
    glm::vec3 velocity{0.0f};
    Counters counters;

    // The path's own calls are passed in as they are (no std::function), so
    // that the steering costs what it would written into the path's loop.
    template <class Move, class Where, class Ray, class Reset>
    void Step(const glm::vec3& position, const Move& move, const Where& where, const Ray& ray, const Reset& reset) {
        glm::vec3 to = ToWaypoint(position);
        if (glm::length(to) < 0.3f || ++waypointSteps_ > 250) {
            if (glm::length(to) < 0.3f) ++counters.waypointsReached;
            waypoint_ = (waypoint_ + 1) % 5;
            waypointSteps_ = 0;
            to = ToWaypoint(position);
        }
        const glm::vec3 d = glm::normalize(to);
        velocity.x = d.x * kSpeed;
        velocity.z = d.z * kSpeed;
        velocity.y -= kGravity * kDt;
        move(velocity * kDt);
        const glm::vec3 after = where();
        if (ray(after, d)) ++counters.rayHits;
        if (after.y < -2.0f) {
            ++counters.resets;
            reset();
            velocity = glm::vec3(0.0f);
        }
    }

    // Like the slide response of a kinematic body: the velocity loses its part into the surface.
    void OnHit(const glm::vec3& normal) {
        ++counters.slides;
        velocity -= normal * glm::dot(velocity, normal);
    }

private:
    glm::vec3 ToWaypoint(const glm::vec3& p) const {
        return {kWaypoints[waypoint_][0] + 0.5f - p.x, 0.0f, kWaypoints[waypoint_][1] + 0.5f - p.z};
    }
    int waypoint_ = 1, waypointSteps_ = 0;
};

int gTiles = 1;
int gSpacingX = 6, gSpacingZ = 9;

template <class AddBox>
void BuildBoard(const AddBox& addBox) {
    for (int tx = 0; tx < gTiles; ++tx) {
        for (int tz = 0; tz < gTiles; ++tz) {
            const glm::vec3 at(static_cast<float>(tx * gSpacingX), 0.0f, static_cast<float>(tz * gSpacingZ));
            for (int x = 0; x < 5; ++x)
                for (int z = 0; z < 8; ++z)
                    addBox(at + glm::vec3(x + 0.5f, -0.25f, z + 0.5f), glm::vec3(1.0f, 0.5f, 1.0f));
            for (const auto& o : kObstacles) addBox(at + glm::vec3(o[0] + 0.5f, 0.5f, o[1] + 0.5f), glm::vec3(1.0f));
        }
    }
}

engine::CharacterShape BallShape() {
    engine::CharacterShape shape;
    shape.radius = kRadius;
    shape.height = 2.0f * kRadius;
    shape.skinWidth = 0.001f;
    shape.minMoveDistance = 0.0f;
    return shape;
}

void Report(const char* path, const char* broadphase, int steps, double elapsed, const Counters& c,
            const glm::vec3& end) {
    std::printf(
        "RESULT engine=deflect path=%s broadphase=%s cells=%d spacing=%dx%d steps=%d elapsed_s=%.6f steps_per_s=%.1f "
        "us_per_step=%.3f slides=%ld ray_hits=%ld wps=%ld resets=%ld final=(%.4f, %.4f, %.4f) exact=(%a, %a, %a)\n",
        path, broadphase, 40 * gTiles * gTiles, gSpacingX, gSpacingZ, steps, elapsed, steps / elapsed, elapsed * 1e6 / steps, c.slides, c.rayHits,
        c.waypointsReached, c.resets, end.x, end.y, end.z, end.x, end.y, end.z);
}

// ---------------------------------------------------------------- world path

void RunWorld(int steps, engine::BroadphaseKind broadphase, const char* broadphaseName) {
    engine::LayerCollisionMatrix matrix;
    engine::PhysicsWorld world(matrix, broadphase);
    std::uint64_t handle = 1;
    BuildBoard([&](const glm::vec3& center, const glm::vec3& size) {
        engine::ShapeDesc desc;
        desc.geometry = engine::ShapeGeometry::Box(size);
        desc.pose.position = center;
        desc.handle = handle++;
        world.CreateShape(desc);
    });
    engine::CharacterMotion ball(world, kStart, BallShape(), 0, handle++);
    Driver driver;
    ball.SetHitListener([&](const engine::CharacterHit& hit) { driver.OnHit(hit.normal); });
    world.UpdateContacts();

    const auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < steps; ++step) {
        driver.Step(
            ball.Center(), [&](const glm::vec3& d) { ball.Move(d); }, [&] { return ball.Center(); },
            [&](const glm::vec3& from, const glm::vec3& dir) {
                return world.Raycast(from, dir, 3.0f, engine::kAllLayers, engine::TriggerQuery::Hit).has_value();
            },
            [&] { ball.SetCenter(kStart); });
        world.UpdateContacts();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Report("physics_world", broadphaseName, steps, elapsed, driver.counters, ball.Center());
}

// ---------------------------------------------------------------- engine path

// The ball's behaviour as a component: one step of the workload per FixedUpdate.
class BoardBall : public engine::Component {
    DEFLECT_COMPONENT(BoardBall)
public:
    Driver driver;

    void Start() override { controller_ = GetGameObject().GetComponent<engine::CharacterController>(); }

    void FixedUpdate() override {
        engine::CharacterController& controller = *controller_;
        engine::Transform& transform = GetTransform();
        driver.Step(
            transform.Position(), [&](const glm::vec3& d) { controller.Move(d); },
            [&] { return transform.Position(); },
            [](const glm::vec3& from, const glm::vec3& dir) {
                return engine::Physics::Raycast(from, dir, 3.0f, engine::Physics::AllLayers,
                                                engine::TriggerQuery::Hit);
            },
            [&] { transform.SetPosition(kStart); });
    }

    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override { driver.OnHit(hit.normal); }

private:
    engine::CharacterController* controller_ = nullptr;  // found once, as a game component would
};

void RunEngine(int steps) {
    // One frame of exactly one fixed step.
    engine::HeadlessWorld world(engine::HeadlessOptions{.frameTime = kDt});
    world.CreateScene("Board");
    int cell = 0;
    BuildBoard([&](const glm::vec3& center, const glm::vec3& size) {
        auto& go = engine::GameObject::Create("Box " + std::to_string(cell++));
        go.GetTransform().SetPosition(center);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
    });
    auto& ballObject = engine::GameObject::Create("Ball");
    ballObject.GetTransform().SetPosition(kStart);
    auto& controller = ballObject.AddComponent<engine::CharacterController>();
    const engine::CharacterShape shape = BallShape();
    controller.SetRadius(shape.radius);
    controller.SetHeight(shape.height);
    controller.SetSkinWidth(shape.skinWidth);
    controller.SetMinMoveDistance(shape.minMoveDistance);
    auto& ball = ballObject.AddComponent<BoardBall>();

    const auto t0 = std::chrono::steady_clock::now();
    world.Step(steps);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Report("engine", "tree", steps, elapsed, ball.driver.counters, ballObject.GetTransform().Position());
}

engine::BroadphaseKind ParseBroadphase(const std::string& name) {
    if (name == "sap") return engine::BroadphaseKind::SweepAndPrune;
    if (name == "brute") return engine::BroadphaseKind::BruteForce;
    return engine::BroadphaseKind::Tree;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::string path = argc > 2 ? argv[2] : "both";
    const std::string broadphase = argc > 3 ? argv[3] : "tree";
    gTiles = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    if (argc > 5 && std::string(argv[5]) == "5x8") {
        gSpacingX = 5;
        gSpacingZ = 8;
    }
    if (path == "engine" || path == "both") RunEngine(steps);
    if (path == "world" || path == "both") RunWorld(steps, ParseBroadphase(broadphase), broadphase.c_str());
    return 0;
}
