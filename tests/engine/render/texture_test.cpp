#include <gtest/gtest.h>

#include <vector>

#include "engine/base/errors.h"
#include "engine/render/image_texture.h"
#include "engine/render/render_texture.h"

namespace {

TEST(Textures, SizesAndDepthsAreChecked) {
    try {
        engine::Texture("Icon", 0, 5);
        FAIL();
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Texture 'Icon' needs a positive width and height; got 0 x 5.");
    }
    EXPECT_THROW(engine::RenderTexture(512, 512, 8), engine::NotSupportedError);
    engine::RenderTexture preview(512, 512, 0);
    EXPECT_FALSE(preview.HasDepthBuffer());
    EXPECT_EQ(preview.Format(), engine::RenderTextureFormat::Default);
    EXPECT_TRUE(preview.LastCamera().IsEmpty());
}

TEST(Textures, ImagePixelsAreStoredBottomRowFirst) {
    engine::ImageTexture image("Atlas", 2, 2);
    std::uint64_t version = image.Version();
    image.SetPixel(1, 0, {1.0f, 0.5f, 0.0f, 2.0f});
    EXPECT_GT(image.Version(), version);
    EXPECT_EQ(std::vector<std::uint8_t>(image.Pixels().begin() + 4, image.Pixels().begin() + 8),
              (std::vector<std::uint8_t>{255, 128, 0, 255}));
    EXPECT_NEAR(image.GetPixel(1, 0).g, 128.0f / 255.0f, 1e-6f);
    EXPECT_THROW(image.GetPixel(2, 0), std::out_of_range);
    EXPECT_THROW(image.SetPixels(std::vector<std::uint8_t>(15)), engine::NotSupportedError);
}

}  // namespace
