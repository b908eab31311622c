#pragma once
// ParticleSystem: a CPU particle effect. Particles are born at the object's
// position, fly out in a cone around its forward, fall with `gravity`, and die
// at the end of their lifetime; they are drawn as camera-facing squares.
//
// Playing: Play() starts a cycle of `duration` seconds of scaled game time;
// bursts fire at their times within it and `emissionRate` emits evenly. A
// looping system starts the next cycle at once; otherwise emission ends after
// the cycle and the system stops playing when its last particle has died.
// Particles move only while the component is enabled on an active object (in
// the frame's update stage, after the components' Update). Emission is
// reproducible: each Play() restarts the system's own random sequence from
// `randomSeed`, so the shared random source is never touched.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    void Reflect(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("count", count);
    }
};

// What Stop does with the living particles.
enum class ParticleStop {
    KeepParticles,   // they fly on until they die
    ClearParticles,  // they are removed at once
};

class ParticleSystem : public Component {
    DEFLECT_COMPONENT(ParticleSystem)
public:
    // What the effect looks like; set before Play (changes apply to particles born later).
    struct Settings {
        float duration = 1.0f;
        bool looping = false;
        // Play when the component becomes enabled on an active object.
        bool playOnEnable = false;
        // A particle's life in seconds, its speed at birth (world units per
        // second), the edge of its square and its colour at birth.
        float lifetime = 1.0f;
        float speed = 5.0f;
        float size = 0.2f;
        glm::vec4 color{1.0f};
        // Acceleration in world units per second squared.
        glm::vec3 gravity{0.0f};
        // Particles per second while emitting.
        float emissionRate = 10.0f;
        std::vector<ParticleBurst> bursts;
        // Births beyond this many living particles are dropped.
        int maxParticles = 1000;
        // Half-angle of the emission cone around the object's forward, in
        // degrees; 0 shoots straight ahead, 180 in every direction.
        float coneAngle = 25.0f;
        // Colour alpha falls to 0 over a particle's life.
        bool fadeOut = true;
        std::uint32_t randomSeed = 1;
        Ref<Material> material;

        void Reflect(FieldVisitor& v);
    };

    ParticleSystem();
    ~ParticleSystem() override;

    Settings settings;

    // Starts a cycle if the system is not emitting; a playing, emitting system goes on unchanged.
    void Play();
    void Stop(ParticleStop how = ParticleStop::KeepParticles);
    // Removes every particle (playing state unchanged).
    void Clear();
    // Gives birth to `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);

    // True from Play until emission has ended and the last particle has died.
    bool IsPlaying() const noexcept { return playing_; }
    bool IsEmitting() const noexcept { return emitting_; }
    bool IsStopped() const noexcept { return !playing_; }
    // Seconds into the current cycle.
    float PlaybackTime() const noexcept { return static_cast<float>(cycleTime_); }
    int ParticleCount() const noexcept { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const noexcept { return particles_; }

    // Advances the effect by `dt` seconds. The engine calls it every frame with
    // the scaled delta time; tools may call it directly.
    void Simulate(float dt);

    // The particles as squares in the plane of a viewer's right and up (unit
    // vectors), facing the viewer, in world space: the draw data of one view.
    // Valid until the next call.
    const Mesh& BuildGeometry(const glm::vec3& viewerRight, const glm::vec3& viewerUp);

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCycle();
    void EmitDue(double from, double to);
    void Spawn();
    float NextUnit();

    static constexpr int kReservedParticles = 256;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    double cycleTime_ = 0.0;
    // Births by rate so far in this cycle: a cycle emits floor(rate × duration) in all.
    int rateEmitted_ = 0;
    std::uint64_t rng_ = 0;
    std::unique_ptr<Mesh> geometry_;
    MeshData geometryData_;  // the lists the next BuildGeometry fills
};

}  // namespace engine
