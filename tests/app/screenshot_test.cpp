// The game drawn by the real GL renderer offscreen (Mesa, no X server): the
// --screenshot path, what the Building phase shows, and the resting window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/ball/ball.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/camera_motion.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

struct Picture {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // rows from the bottom up

    glm::ivec3 At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The mean absolute difference of the colour channels over a square around (x, y).
    double DifferenceAround(const Picture& other, glm::ivec2 centre, int radius) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, centre.y - radius); y <= std::min(size.y - 1, centre.y + radius); ++y)
            for (int x = std::max(0, centre.x - radius); x <= std::min(size.x - 1, centre.x + radius); ++x, ++n) {
                glm::ivec3 d = glm::abs(At(x, y) - other.At(x, y));
                sum += (d.x + d.y + d.z) / 3.0;
            }
        return n ? sum / n : 0;
    }
    // Colours told apart at a coarse step (so gradients and edge blends do not count as many).
    std::size_t CoarseColours() const {
        std::set<int> colours;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            colours.insert((rgba[i] / 32) << 10 | (rgba[i + 1] / 32) << 5 | (rgba[i + 2] / 32));
        return colours.size();
    }
};

Picture Frame(GameApp& app) {
    Picture p;
    p.rgba = app.Renderer()->ReadFrame(p.size);
    return p;
}

double OpaqueShare(const std::vector<std::uint8_t>& rgba) {
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 0;
    return static_cast<double>(opaque) / static_cast<double>(rgba.size() / 4);
}

class Screenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    AppOptions Options(glm::ivec2 size, int frames) {
        AppOptions o;
        o.screenshotFile = (data.Path() / "shot.png").string();
        o.frames = frames;
        o.size = size;
        o.dataDir = data.Path().string();
        o.seed = 1;
        return o;
    }
    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
};

TEST_F(Screenshot, TheBuildingPhaseShowsTheBoardItsFreeSnapPointsAndAPreviewOfEveryBlockInThePanel) {
    // Past the splash (the game's name stands about half a second, then fades).
    GameApp app(Options({360, 640}, 60));
    ASSERT_EQ(app.Run(), 0);
    ASSERT_TRUE(app.Done());
    EXPECT_EQ(app.EngineFrames(), 60);

    std::ifstream file(data.Path() / "shot.png", std::ios::binary);
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    Picture shown = Frame(app);
    ASSERT_EQ(shown.size, glm::ivec2(360, 640));
    EXPECT_GE(shown.CoarseColours(), 6u) << "the picture is (nearly) one colour";

    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CurrentState(), GameStates::Building);
    ASSERT_FALSE(root->SnapPoints().empty());

    // Every block in the panel has a picture of its own: some of it drawn, not all of it.
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->Items().empty());
    std::vector<engine::RawImage*> previews;
    for (const auto& entry : panel->Items()) {
        auto* raw = entry->GetGameObject().GetComponentInChildren<engine::RawImage>();
        ASSERT_NE(raw, nullptr);
        previews.push_back(raw);
        auto texture = raw->GetTexture().As<engine::RenderTexture>();
        ASSERT_TRUE(texture);
        double drawn = OpaqueShare(app.Renderer()->ReadTexture(*texture));
        EXPECT_GT(drawn, 0.02) << entry->GetGameObject().Name();
        EXPECT_LT(drawn, 0.9) << entry->GetGameObject().Name();
    }

    // Each free snap point shows on the board: taking the markers away changes the picture there.
    std::vector<glm::ivec2> marks;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const auto& snap : root->SnapPoints()) {
        glm::vec3 p = camera->WorldToScreenPoint(snap->GetTransform().Position());
        marks.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_TRUE(p.x > 0 && p.x < 360 && p.y > 0 && p.y < 640) << "a snap point is off the screen";
        for (engine::Transform* child : snap->GetTransform().Children()) child->GetGameObject().SetActive(false);
    }
    // And each preview shows in the panel: taking the pictures away changes the panel there.
    std::vector<glm::ivec2> pictures;
    for (engine::RawImage* raw : previews) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&raw->GetTransform());
        ASSERT_NE(rect, nullptr);
        glm::vec2 centre = rect->ScreenRect().Center();
        pictures.emplace_back(static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_LT(centre.y, 640 * 0.3f) << "the panel runs along the bottom of the screen";
        raw->SetEnabled(false);
    }
    app.Frame();
    Picture bare = Frame(app);
    for (glm::ivec2 mark : marks) EXPECT_GT(shown.DifferenceAround(bare, mark, 4), 8.0) << mark.x << "," << mark.y;
    for (glm::ivec2 picture : pictures) EXPECT_GT(shown.DifferenceAround(bare, picture, 12), 8.0) << picture.x << "," << picture.y;
}

TEST_F(Screenshot, APictureOfTheGamePhaseShowsTheBallAndItsTrail) {
    AppOptions options = Options({360, 640}, 145);
    options.autoplay = true;
    GameApp app(options);
    // The camera holds its framing, so the pictures compare one view of the board.
    app.SetAfterFrame([] {
        if (auto* motion = engine::FindObjectOfType<CameraMotion>()) motion->SetEnabled(false);
    });
    ASSERT_EQ(app.Run(), 0);
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CurrentState(), GameStates::Game) << "the autoplayer has launched the ball by frame 145";
    auto* trail = engine::FindObjectOfType<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    ASSERT_GE(trail->PositionCount(), 2);

    engine::Camera* camera = engine::Camera::Main();
    auto onScreen = [&](glm::vec3 world) {
        glm::vec3 p = camera->WorldToScreenPoint(world);
        return glm::ivec2(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    glm::vec3 ballCentre = root->Ball()->GetTransform().Position() + glm::vec3(0, 0.5f, 0);
    const auto& points = trail->Points();
    glm::vec3 trailMiddle = points[points.size() / 2].position;
    Picture shown = Frame(app);

    for (engine::MeshRenderer* r : root->Ball()->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        r->SetEnabled(false);
    trail->SetEnabled(false);
    app.Frame();
    Picture bare = Frame(app);
    EXPECT_GT(shown.DifferenceAround(bare, onScreen(ballCentre), 3), 20.0) << "the ball";
    EXPECT_GT(shown.DifferenceAround(bare, onScreen(trailMiddle), 1), 10.0) << "its trail";
}

}  // namespace
