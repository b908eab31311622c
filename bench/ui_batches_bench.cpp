// The canvas renderer on an interface of the game's size (a panel of six
// entries with previews, a slider with its gradient, labels, buttons): the
// batches of a frame in which nothing changed, of one in which one colour
// changed, and of one in which a label's text changed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

struct Interface {
    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    engine::Canvas* canvas = nullptr;
    engine::Image* plate = nullptr;
    engine::Text* label = nullptr;
    std::vector<std::unique_ptr<engine::RenderTexture>> previews;

    engine::RectTransform& Make(const std::string& name, glm::vec2 at, glm::vec2 size, engine::RectTransform* parent) {
        auto& go = engine::GameObject::Create(name, &scene, std::make_unique<engine::RectTransform>());
        auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
        rect.SetParent(parent, false);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }

    Interface() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        auto& root = engine::GameObject::Create("Canvas", &scene, std::make_unique<engine::RectTransform>());
        canvas = &root.AddComponent<engine::Canvas>();
        auto* top = canvas->GetRectTransform();
        plate = &Make("Panel", {0, 0}, {1080, 300}, top).GetGameObject().AddComponent<engine::Image>();
        for (int i = 0; i < 6; ++i) {
            auto& entry = Make("Entry", {20.0f + 170 * i, 25}, {150, 250}, top);
            entry.GetGameObject().AddComponent<engine::Image>();
            previews.push_back(std::make_unique<engine::RenderTexture>(512, 512, 0));
            Make("Preview", {10, 10}, {130, 230}, &entry).GetGameObject().AddComponent<engine::RawImage>().SetTexture(
                previews.back().get());
        }
        auto& bar = Make("Bar", {900, 500}, {160, 900}, top);
        bar.GetGameObject().AddComponent<engine::Image>();
        auto& mask = Make("Mask", {12, 12}, {136, 876}, &bar).GetGameObject().AddComponent<engine::Image>();
        mask.SetFillMethod(engine::ImageFillMethod::Vertical);
        mask.SetFillAmount(0.6f);
        mask.GetGameObject().AddComponent<engine::Gradient>().SetOffset(0.25f);
        label = &Make("Level", {330, 1760}, {420, 150}, top).GetGameObject().AddComponent<engine::Text>();
        label->SetText("LEVEL 1");
        label->SetFontSize(80);
        auto& header = Make("Header", {60, 1400}, {960, 200}, top).GetGameObject().AddComponent<engine::Text>();
        header.SetText("LEVEL COMPLETE");
        header.SetFontSize(110);
        header.SetBestFit(true);
        world.Step();
    }
};

void BM_UnchangedFrame(benchmark::State& state) {
    Interface ui;
    auto& renderer = engine::CanvasRenderer::Current();
    renderer.Batches();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Batches().size());
    state.counters["rebuilds"] = static_cast<double>(renderer.RebuildCount());
}
BENCHMARK(BM_UnchangedFrame);

void BM_ColourChanged(benchmark::State& state) {
    Interface ui;
    auto& renderer = engine::CanvasRenderer::Current();
    float shade = 0;
    for (auto _ : state) {
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
        ui.plate->SetColor({shade, shade, shade, 1});
        benchmark::DoNotOptimize(renderer.Batches().size());
    }
}
BENCHMARK(BM_ColourChanged);

void BM_TextChanged(benchmark::State& state) {
    Interface ui;
    auto& renderer = engine::CanvasRenderer::Current();
    int level = 0;
    for (auto _ : state) {
        ui.label->SetText("LEVEL " + std::to_string(++level % 100));
        benchmark::DoNotOptimize(renderer.Batches().size());
    }
}
BENCHMARK(BM_TextChanged);

}  // namespace
