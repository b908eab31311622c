#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr float kMinCycle = 1e-3f;

}  // namespace

void ParticleSystem::Settings::Reflect(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnEnable", playOnEnable);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("size", size);
    v.Field("color", color);
    v.Field("gravity", gravity);
    v.Field("emissionRate", emissionRate);
    v.Field("bursts", bursts);
    v.Field("maxParticles", maxParticles);
    v.Field("coneAngle", coneAngle);
    v.Field("fadeOut", fadeOut);
    int seed = static_cast<int>(randomSeed);
    v.Field("randomSeed", seed);
    randomSeed = static_cast<std::uint32_t>(seed);
    v.Field("material", material);
}

ParticleSystem::ParticleSystem() : rng_(settings.randomSeed), geometry_(std::make_unique<Mesh>("Particles")) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Play() {
    if (playing_ && emitting_) return;
    StartCycle();
}

void ParticleSystem::StartCycle() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0;
    rateEmitted_ = 0;
    rng_ = settings.randomSeed;
}

void ParticleSystem::Stop(ParticleStop how) {
    emitting_ = false;
    if (how == ParticleStop::ClearParticles) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    double from = cycleTime_, to = cycleTime_ + dt;
    double duration = std::max(settings.duration, kMinCycle);
    while (emitting_) {
        EmitDue(from, std::min(to, duration));
        if (to < duration) {
            cycleTime_ = to;
            break;
        }
        if (!settings.looping) {
            emitting_ = false;
            cycleTime_ = duration;
            break;
        }
        // The next cycle begins where this one ended.
        to -= duration;
        from = 0.0;
        cycleTime_ = 0.0;
        rateEmitted_ = 0;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitDue(double from, double to) {
    for (const ParticleBurst& burst : settings.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    // Counted from the cycle's start, so no rounding builds up over frames.
    int total = static_cast<int>(std::floor(std::max(settings.emissionRate, 0.0f) * to));
    Emit(total - rateEmitted_);
    rateEmitted_ = std::max(total, rateEmitted_);
}

float ParticleSystem::NextUnit() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    float angle = std::clamp(settings.coneAngle, 0.0f, 180.0f) * glm::pi<float>() / 180.0f;
    float cosTheta = 1.0f - NextUnit() * (1.0f - std::cos(angle));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = NextUnit() * glm::two_pi<float>();
    glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

    const Transform& t = GetTransform();
    Particle p;
    p.position = t.Position();
    p.velocity = t.Rotation() * local * settings.speed;
    p.lifetime = std::max(settings.lifetime, 1e-4f);
    p.size = settings.size;
    p.color = settings.color;
    particles_.push_back(p);
}

const Mesh& ParticleSystem::BuildGeometry(const glm::vec3& right, const glm::vec3& up) {
    MeshData& d = geometryData_;  // emptied by the last SwapData, its room kept
    glm::vec3 facing = glm::cross(up, right);
    const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Particle& p : particles_) {
        glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        glm::vec4 color = p.color;
        if (settings.fadeOut) color.a *= 1.0f - p.age / p.lifetime;
        auto base = static_cast<std::uint32_t>(d.positions.size());
        d.positions.insert(d.positions.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        for (int k = 0; k < 4; ++k) {
            d.normals.push_back(facing);
            d.uvs.push_back(uv[k]);
            d.colors.push_back(color);
        }
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    geometry_->SwapData(d);
    return *geometry_;
}

void ParticleSystem::Reflect(FieldVisitor& v) { v.Field("settings", settings); }

void ParticleSystem::OnEnable() {
    // Room for a burst now, so that emitting during play allocates nothing.
    const auto reserved = static_cast<std::size_t>(std::clamp(settings.maxParticles, 0, kReservedParticles));
    particles_.reserve(reserved);
    // And for their quads (four corners, two triangles each), in both lists
    // that BuildGeometry swaps with the mesh.
    ReserveMeshData(geometryData_, 4 * reserved, 6 * reserved);
    geometry_->Reserve(4 * reserved, 6 * reserved);
    RenderSystem::Current().Add(*this);
    if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* system = RenderSystem::CurrentOrNull()) system->Remove(*this);
}

}  // namespace engine
