#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/particle_system.h"

namespace {

using engine::ParticleSystem;

class Particles : public ::testing::Test {
protected:
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
    engine::Scene& scene = world.CreateScene();
    ParticleSystem& system = [] () -> ParticleSystem& {
        auto& go = engine::GameObject::Create("Confetti");
        go.GetTransform().SetPosition({0, 1, 0});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.settings.duration = 1.0f;
        ps.settings.emissionRate = 10.0f;
        ps.settings.bursts = {{0.0f, 5}, {0.5f, 3}};
        ps.settings.lifetime = 0.4f;
        ps.settings.coneAngle = 0.0f;
        return ps;
    }();
};

TEST_F(Particles, ACycleEmitsItsBurstsAndRateThenStopsWhenTheLastParticleDies) {
    EXPECT_FALSE(system.IsPlaying());
    world.Step(3);
    EXPECT_EQ(system.ParticleCount(), 0);  // not played on awake

    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    world.Step();
    EXPECT_EQ(system.ParticleCount(), 5);  // the burst at 0; no rate birth yet
    for (const auto& p : system.Particles()) {
        EXPECT_EQ(p.position, glm::vec3(0, 1, 0));
        EXPECT_EQ(p.velocity, glm::vec3(0, 0, system.settings.speed));  // straight along forward
    }

    world.StepSeconds(1.0);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());  // the last births still fly
    world.StepSeconds(0.4);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(Particles, ACycleBirthsExactlyItsRateTimesItsDurationPlusBursts) {
    system.settings.lifetime = 100.0f;
    system.Play();
    world.StepSeconds(1.5);
    EXPECT_EQ(system.ParticleCount(), 10 + 5 + 3);

    system.settings.looping = true;
    system.Clear();
    system.Play();
    world.StepSeconds(2.01);
    EXPECT_EQ(system.ParticleCount(), 2 * (10 + 5 + 3) + 5);  // two cycles and the third's first burst
    EXPECT_TRUE(system.IsEmitting());
}

TEST_F(Particles, StoppingAndLimits) {
    system.settings.looping = true;
    system.Play();
    world.Step();
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    world.StepSeconds(0.5);
    EXPECT_FALSE(system.IsPlaying());

    system.Play();
    world.Step();
    system.Stop(engine::ParticleStop::ClearParticles);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());

    system.settings.maxParticles = 30;
    system.Emit(100);
    EXPECT_EQ(system.ParticleCount(), 30);
}

TEST_F(Particles, NothingMovesWhileTheObjectIsInactive) {
    system.Play();
    world.Step();
    system.GetGameObject().SetActive(false);
    world.StepSeconds(1.0);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(Particles, EmissionRepeatsForTheSameSeed) {
    system.settings.coneAngle = 40.0f;
    system.Play();
    world.Step();
    auto first = system.Particles();
    system.Stop(engine::ParticleStop::ClearParticles);
    system.Play();
    world.Step();
    ASSERT_EQ(system.ParticleCount(), static_cast<int>(first.size()));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(system.Particles()[i].velocity, first[i].velocity);
    EXPECT_NE(first[0].velocity, first[1].velocity);
}

}  // namespace
