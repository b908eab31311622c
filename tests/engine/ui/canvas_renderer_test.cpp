#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/image_texture.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui_world.h"

namespace {

using engine::Rect;
using engine::ScreenBatch;
using uitest::Placement;
using uitest::UiWorld;

// At the lower-left corner: anchors and pivot at (0, 0).
Placement At(glm::vec2 position, glm::vec2 size) { return Placement{{0, 0}, {0, 0}, {0, 0}, position, size}; }

// The screen bounds of a batch's vertices from `first` (4 per quad).
Rect Bounds(const ScreenBatch& b, std::size_t first = 0, std::size_t count = ~std::size_t{0}) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = first; i < b.vertices.size() && i - first < count; ++i) {
        lo = glm::min(lo, b.vertices[i].position);
        hi = glm::max(hi, b.vertices[i].position);
    }
    return Rect::MinMax(lo, hi);
}

class CanvasRenderer : public ::testing::Test {
protected:
    UiWorld ui;
    engine::CanvasRenderer& renderer = engine::CanvasRenderer::Current();

    std::vector<ScreenBatch> Draw() {
        ui.world.Step();
        std::vector<ScreenBatch> out;
        for (const ScreenBatch* b : renderer.Batches()) out.push_back(*b);
        return out;
    }
    engine::Image& AddImage(const std::string& name, const Placement& p, glm::vec4 color = glm::vec4(1),
                            engine::RectTransform* parent = nullptr) {
        auto& image = ui.Make(name, p, parent).GetGameObject().AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }
    engine::Font& DefaultFont() { return *renderer.DefaultFont(); }
};

// A quad joins the latest batch of its texture unless a batch after that one
// overlaps it (its order against that one must stay).
TEST_F(CanvasRenderer, DrawsInHierarchyOrderOneBatchPerTextureUnlessAnOverlapNeedsTheOrder) {
    engine::ImageTexture art("art", 8, 8);
    engine::Sprite sprite("icon", &art);
    AddImage("Back", At({0, 0}, {1080, 300}), {0.1f, 0.1f, 0.1f, 1});
    auto& labelRect = ui.Make("Label", At({0, 1000}, {600, 150}));
    auto& label = labelRect.GetGameObject().AddComponent<engine::Text>();
    label.SetText("Hi");
    label.SetFontSize(80);
    auto& icon = AddImage("Icon", At({100, 100}, {64, 64}));
    icon.SetSprite(&sprite);
    AddImage("Apart", At({500, 500}, {10, 10}), {0, 0, 1, 1});
    AddImage("Front", At({120, 120}, {10, 10}), {1, 0, 0, 1});

    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 3u);
    // Plain colours and text share the font's atlas; "Apart" lies clear of the
    // icon and joins them, "Front" lies over the icon and comes after it.
    EXPECT_EQ(batches[0].texture, &DefaultFont().Atlas());
    EXPECT_EQ(batches[0].vertices.size(), 4u * 4);  // the back plate, two glyphs, "Apart"
    EXPECT_EQ(batches[0].indices.size(), 6u * 4);
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 0, 4), Rect{0, 0, 1080, 300}));
    EXPECT_EQ(batches[0].vertices[0].color, glm::vec4(0.1f, 0.1f, 0.1f, 1));
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 12, 4), Rect{500, 500, 10, 10}));
    EXPECT_EQ(batches[0].vertices[12].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(batches[1].texture, &art);
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[1]), Rect{100, 100, 64, 64}));
    EXPECT_EQ(batches[1].vertices[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(batches[1].vertices[2].uv, glm::vec2(1, 1));
    EXPECT_EQ(batches[2].texture, &DefaultFont().Atlas());
    ASSERT_EQ(batches[2].vertices.size(), 4u);
    EXPECT_EQ(batches[2].vertices[0].color, glm::vec4(1, 0, 0, 1));
    // Plain quads sample the atlas's white block.
    EXPECT_EQ(batches[2].vertices[0].uv, DefaultFont().WhiteUv());
    const engine::ImageTexture& atlas = DefaultFont().Atlas();
    glm::vec2 white = DefaultFont().WhiteUv() * glm::vec2(atlas.Size());
    EXPECT_EQ(atlas.GetPixel(int(white.x), int(white.y)), glm::vec4(1));
}

TEST_F(CanvasRenderer, CanvasGroupsMultiplyAlphaAndHiddenThingsDrawNothing) {
    auto& panel = ui.Make("Panel", At({0, 0}, {500, 500}));
    auto& group = panel.GetGameObject().AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.5f);
    auto& inner = ui.Make("Inner", At({0, 0}, {100, 100}), &panel);
    inner.GetGameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    AddImage("Dot", At({0, 0}, {10, 10}), {1, 1, 1, 0.8f}, &inner);
    auto& off = AddImage("Off", At({20, 0}, {10, 10}), glm::vec4(1), &panel);
    auto& disabled = AddImage("Disabled", At({40, 0}, {10, 10}), glm::vec4(1), &panel);
    AddImage("Clear", At({60, 0}, {10, 10}), {1, 1, 1, 0}, &panel);  // a hit area only
    off.GetGameObject().SetActive(false);
    disabled.SetEnabled(false);

    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    EXPECT_NEAR(batches[0].vertices[0].color.a, 0.8f * 0.25f, 1e-6);

    group.SetAlpha(0.0f);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(CanvasRenderer, FillCutsTheQuadAndTheGradientTintsItAlongItsDirection) {
    // The power bar: a vertical fill from the top, a bottom-to-top ramp slid by its offset.
    auto& mask = AddImage("Mask", At({0, 0}, {100, 1000}));
    mask.SetFillMethod(engine::ImageFillMethod::Vertical);
    mask.SetFillOrigin(engine::ImageFillOrigin::End);
    mask.SetFillAmount(0.5f);
    auto& gradient = mask.GetGameObject().AddComponent<engine::Gradient>();
    gradient.SetDirection(engine::GradientDirection::Vertical);
    gradient.SetStartColor({1, 0, 0, 1});
    gradient.SetEndColor({0, 1, 0, 1});

    gradient.SetOffset(0.0f);
    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0]), Rect{0, 500, 100, 500}));
    for (const engine::ScreenVertex& v : batches[0].vertices) {
        float t = v.position.y / 1000.0f;
        EXPECT_NEAR(v.color.r, 1 - t, 1e-5);
        EXPECT_NEAR(v.color.g, t, 1e-5);
    }

    // Offset -0.25: the ramp starts at a quarter of the height and is flat below;
    // the fill shows the lower 0.6 now, so the quad splits where the ramp bends.
    gradient.SetOffset(-0.25f);
    mask.SetFillOrigin(engine::ImageFillOrigin::Start);
    mask.SetFillAmount(0.6f);
    batches = Draw();
    ASSERT_EQ(batches[0].vertices.size(), 8u);
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 0, 4), Rect{0, 0, 100, 250}));
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 4, 4), Rect{0, 250, 100, 350}));
    for (const engine::ScreenVertex& v : batches[0].vertices) {
        float t = std::clamp(v.position.y / 1000.0f - 0.25f, 0.0f, 1.0f);
        EXPECT_NEAR(v.color.g, t, 1e-5) << v.position.y;
    }
}

TEST_F(CanvasRenderer, ASlicedImageKeepsItsBorderAndShrinksItEvenlyWhenTooSmall) {
    engine::ImageTexture art("rounded", 64, 64);
    engine::Sprite sprite("panel", &art);
    sprite.SetBorder({16, 16, 16, 16});
    auto& image = AddImage("Panel", At({0, 0}, {400, 200}));
    image.SetSprite(&sprite);
    image.SetType(engine::ImageType::Sliced);

    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 9u * 4);
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 0, 4), Rect{0, 0, 16, 16}));      // a corner, unstretched
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 16, 4), Rect{16, 16, 368, 168}));  // the middle
    EXPECT_EQ(batches[0].vertices[16].uv, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(batches[0].vertices[18].uv, glm::vec2(0.75f, 0.75f));

    static_cast<engine::RectTransform&>(image.GetTransform()).SetSizeDelta({20, 200});
    batches = Draw();
    EXPECT_TRUE(uitest::RectNear(Bounds(batches[0], 0, 4), Rect{0, 0, 10, 16}));
}

TEST_F(CanvasRenderer, ARawImageShowsItsTexturesUvRectangle) {
    engine::RenderTexture preview(512, 512, 0);
    auto& raw = ui.Make("Preview", At({10, 20}, {200, 200})).GetGameObject().AddComponent<engine::RawImage>();
    raw.SetTexture(&preview);
    raw.SetUvRect({0.25f, 0, 0.5f, 1});
    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, &preview);
    EXPECT_EQ(batches[0].vertices[0].uv, glm::vec2(0.25f, 0));
    EXPECT_EQ(batches[0].vertices[2].uv, glm::vec2(0.75f, 1));
}

TEST_F(CanvasRenderer, MasksClipWhatLiesBelowThemToTheOverlapOfTheirRectangles) {
    auto& strip = ui.Make("Strip", At({100, 0}, {500, 300}));
    strip.GetGameObject().AddComponent<engine::RectMask>();
    auto& inner = ui.Make("Inner", At({-50, 100}, {200, 400}), &strip);
    inner.GetGameObject().AddComponent<engine::RectMask>();
    AddImage("Clipped", At({0, 0}, {50, 50}), glm::vec4(1), &inner);
    AddImage("Outside", At({0, 0}, {50, 50}));

    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(batches[0].clip);
    EXPECT_EQ(batches[0].clipRect, glm::ivec4(100, 100, 150, 200));
    EXPECT_FALSE(batches[1].clip);
}

TEST_F(CanvasRenderer, RebuildsACanvasOnlyWhenSomethingItDrawsChanged) {
    auto& image = AddImage("Dot", At({0, 0}, {10, 10}));
    auto& label = ui.Make("Label", At({0, 100}, {400, 100})).GetGameObject().AddComponent<engine::Text>();
    label.SetText("Level 1");
    Draw();
    const auto built = renderer.RebuildCount();
    Draw();
    Draw();
    EXPECT_EQ(renderer.RebuildCount(), built);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"colour", [&] { image.SetColor({1, 0, 0, 1}); }},
        {"moved through the Transform", [&] { image.GetTransform().SetPosition({30, 30, 0}); }},
        {"text", [&] { label.SetText("Level 2"); }},
        {"fill", [&] { image.SetFillAmount(0.5f); }},
        {"hidden", [&] { image.GetGameObject().SetActive(false); }},
        {"screen size", [&] { ui.world.Platform().SetScreenSize({540, 960}); }},
    };
    for (const Change& c : changes) {
        auto before = renderer.RebuildCount();
        c.apply();
        Draw();
        EXPECT_EQ(renderer.RebuildCount(), before + 1) << c.what;
        Draw();
        EXPECT_EQ(renderer.RebuildCount(), before + 1) << c.what << ", again";
    }
}

TEST_F(CanvasRenderer, HigherSortOrdersDrawOnTop) {
    auto& go = engine::GameObject::Create("Overlay", &ui.scene, std::make_unique<engine::RectTransform>());
    auto& overlay = go.AddComponent<engine::Canvas>();
    overlay.SetSortOrder(5);
    AddImage("Under", At({0, 0}, {10, 10}), {0, 0, 1, 1});
    auto& top = ui.Make("Top", At({0, 0}, {10, 10}), overlay.GetRectTransform());
    top.GetGameObject().AddComponent<engine::Image>().SetColor({1, 0, 0, 1});
    ui.canvas->SetSortOrder(6);
    std::vector<ScreenBatch> batches = Draw();
    ASSERT_EQ(batches.size(), 2u);  // a canvas's batches are its own
    EXPECT_EQ(batches[0].vertices[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(batches[1].vertices[0].color, glm::vec4(0, 0, 1, 1));
}

}  // namespace
