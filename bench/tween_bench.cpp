// The cost per frame of 1,000 running tweens: the manager alone (float,
// path and sequence children), and transforms in a headless engine frame
// against the same frame without tweens.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void FloatTweens(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(kFrame, engine::UpdateKind::Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FloatTweens);

void PathTweens(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<glm::vec3> positions(kTweens, glm::vec3(0.0f));
    const std::vector<glm::vec3> turn = {{0, 0, 0}, {0, 0, -2}, {0, 0, -0.2f}, {2.5f, 0, 0}, {0, 0, 0.2f}, {2, 0, 0}};
    for (int i = 0; i < kTweens; ++i) {
        glm::vec3* p = &positions[static_cast<std::size_t>(i)];
        *p = glm::vec3(0, 0, -3);
        tweens.Path([p] { return *p; }, [p](glm::vec3 x) { *p = x; }, turn, 5.0f, 10)
            .SetSpeedBased()
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(kFrame, engine::UpdateKind::Frame);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(PathTweens);

void SequenceChildren(benchmark::State& state) {
    engine::TweenManager tweens;
    struct Hand {
        float alpha = 0, scale = 1;
        glm::vec3 position{0.0f};
    };
    std::vector<Hand> hands(kTweens / 4);
    for (Hand& hand : hands) {
        Hand* h = &hand;
        engine::Sequence sequence = tweens.CreateSequence();
        sequence.Insert(0.0f, tweens.To<float>([h] { return h->alpha; }, [h](float a) { h->alpha = a; }, 1.0f, 0.15f))
            .Insert(0.1f, tweens.To<float>([h] { return h->scale; }, [h](float s) { h->scale = s; }, 0.85f, 0.2f))
            .Insert(0.3f, tweens.To<glm::vec3>([h] { return h->position; }, [h](glm::vec3 p) { h->position = p; },
                                               glm::vec3(600, 900, 0), 1.5f))
            .Insert(1.8f, tweens.To<float>([h] { return h->scale; }, [h](float s) { h->scale = s; }, 1.0f, 0.3f));
        sequence.SetLoops(-1);
    }
    for (auto _ : state) {
        tweens.Update(kFrame, engine::UpdateKind::Frame);
        benchmark::DoNotOptimize(hands.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(SequenceChildren);

// A headless frame over 1,000 objects, with or without a move tween on each.
void HeadlessFrame(benchmark::State& state, bool withTweens) {
    engine::HeadlessWorld world;
    world.CreateScene("Bench");
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject& object = engine::GameObject::Create("ball");
        if (withTweens) {
            engine::TransformTweens::Move(object.GetTransform(), glm::vec3(1.0f, 0, i), 0.5f + 0.001f * i)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    world.Step(1);
    for (auto _ : state) world.Step(1);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK_CAPTURE(HeadlessFrame, no_tweens, false);
BENCHMARK_CAPTURE(HeadlessFrame, transform_moves, true);

}  // namespace
