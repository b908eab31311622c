// The layout of every screen as numbers, at the phone, tablet and desktop
// shapes the game is played at, upright and turned: interface rectangles that
// must not overlap do not, every one stays on the screen, and none covers a
// playable cell of the board (the cells' corners projected through the
// camera). The board's gutter ring stays on the screen too.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/solve/catalogue.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/board/level_reader.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/board_framing.h"
#include "game/ui/result_screen.h"
#include "game/ui/settings_panel.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// The number of the shipped level whose build panel offers the most blocks.
int LevelWithMostEntries() {
    int best = 1;
    std::size_t most = 0;
    for (const solve::CatalogueLevel& level : solve::ReadCatalogue(DEFLECT_SOURCE_DIR)) {
        const std::size_t entries =
            Puzzle::ReadLevel(DEFLECT_SOURCE_DIR, level.scene, level.exitLimit, level.name).board.panel.size();
        if (entries > most) most = entries, best = level.number;
    }
    return best;
}


using e2e::Finger;

struct Box {
    std::string name;
    engine::Rect rect;
};

engine::Rect Bounds(const engine::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) lo = glm::min(lo, glm::vec2(c)), hi = glm::max(hi, glm::vec2(c));
    return engine::Rect::MinMax(lo, hi);
}

// Overlapping by more than a pixel each way (touching edges do not count).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 1.0f;
}

bool Inside(const engine::Rect& inner, glm::vec2 screen) {
    return inner.x >= -1.0f && inner.y >= -1.0f && inner.x + inner.width <= screen.x + 1.0f &&
           inner.y + inner.height <= screen.y + 1.0f;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

class Layout : public ::testing::TestWithParam<glm::ivec2> {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    void Start(int level = 1) {
        if (level != 1) engine::SqliteSettingsBackend(data.Path() / engine::SqliteSettingsBackend::kFileName).Set("Level", level);
        AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        o.seed = 1;
        o.size = GetParam();
        app = std::make_unique<GameApp>(o);
        finger = std::make_unique<Finger>(*app);
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        for (int i = 0; i < 3; ++i) app->Frame();
    }
    glm::vec2 Screen() const { return glm::vec2(GetParam()); }
    engine::RectTransform& Named(const engine::Transform& under, const char* path) {
        engine::Transform* found = under.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *engine::RectTransform::Of(found);
    }
    engine::Transform& SafeArea() {
        for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>())
            if (auto* safe = canvas->GetTransform().Find("Safe Area")) return *safe;
        throw std::runtime_error("no safe area");
    }
    // No two of `boxes` overlap and every one is on the screen.
    void ExpectApart(const std::vector<Box>& boxes) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(Inside(boxes[i].rect, Screen())) << boxes[i].name << " " << Describe(boxes[i].rect) << " off the screen";
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i].rect, boxes[j].rect))
                    << boxes[i].name << " " << Describe(boxes[i].rect) << " overlaps " << boxes[j].name << " "
                    << Describe(boxes[j].rect);
        }
    }
    // The screen bounds of the cell at ground level around `centre`.
    static engine::Rect CellOnScreen(const glm::vec3& centre, float half = 2.5f) {
        engine::Camera& camera = *engine::Camera::Main();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float dx : {-half, half})
            for (float dz : {-half, half}) {
                const glm::vec2 p(camera.WorldToScreenPoint(centre + glm::vec3(dx, 0, dz)));
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            }
        return engine::Rect::MinMax(lo, hi);
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
};

TEST_P(Layout, TheHudKeepsOffTheBoardAndItsPartsOffEachOther) {
    ASSERT_NO_FATAL_FAILURE(Start());
    engine::Transform& safe = SafeArea();
    const Box badge{"level badge", Bounds(Named(safe, "Level Badge"))};
    const Box counter{"exit counter", Bounds(Named(safe, "Exit Counter"))};
    const Box coins{"coin balance", Bounds(Named(safe, "Coin Balance"))};
    const Box skins{"skins button", Bounds(Named(safe, "Skins/Skins Button"))};
    const Box gear{"gear", Bounds(Named(safe, "Settings/Gear Button"))};
    const Box hint{"hint button", Bounds(Named(safe, "Hint Button"))};
    const Box reset{"reset button", Bounds(Named(safe, "Reset Button"))};
    const Box panel{"build panel", Bounds(Named(safe, "Build Panel"))};
    const Box slider{"power slider", Bounds(Named(safe, "Power Slider"))};
    // The panel and the slider share the lower band, one phase each.
    ExpectApart({badge, counter, coins, skins, gear, hint, reset, panel});
    ExpectApart({badge, counter, coins, skins, gear, hint, reset, slider});

    std::vector<glm::vec3> cells;
    for (const auto& point : GameRoot::Instance().SnapPoints()) cells.push_back(point->BlockPosition());
    const int ground = engine::LayerMask::NameToLayer("Ground");
    for (auto* box : engine::FindObjectsOfType<engine::BoxCollider>())
        if (box->GetGameObject().Layer() == ground) cells.push_back(box->GetTransform().Position());
    ASSERT_FALSE(cells.empty());
    for (const glm::vec3& cell : cells) {
        const engine::Rect onScreen = CellOnScreen(cell);
        EXPECT_TRUE(Inside(onScreen, Screen())) << "cell " << cell.x << "," << cell.z << " " << Describe(onScreen);
        for (const Box& ui : {badge, counter, coins, skins, gear, hint, reset, panel, slider})
            EXPECT_FALSE(Overlap(onScreen, ui.rect))
                << ui.name << " " << Describe(ui.rect) << " covers cell " << cell.x << "," << cell.z << " " << Describe(onScreen);
    }
    // The gutter ring: the framed corners are on the screen.
    auto* framing = engine::FindObjectOfType<BoardFraming>();
    ASSERT_NE(framing, nullptr);
    float low = Screen().y, high = 0.0f;
    for (const glm::vec3& corner : framing->BoardCorners()) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(corner);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= Screen().x && p.y <= Screen().y) << "board corner off the screen";
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    // A wide screen keeps its interface in columns beside the board, which
    // so takes most of the height (in a bottom band it had a third).
    if (Screen().x >= 1.7f * Screen().y)
        EXPECT_GE((high - low) / Screen().y, 0.55f) << "the board takes " << (high - low) << " of " << Screen().y << " px";
}

TEST_P(Layout, TheResultAndSettingsScreensLayTheirPartsOutApart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    UI::ResultScreen& result = *UIRoot::Instance().ResultScreen();
    result.Show({false, {}, UI::LoseReason::ExitLimit});
    app->Frame();
    std::vector<Box> parts;
    for (const char* name : {"Header", "Icon", "Reason", "Share Button", "Replay Code", "Next Button", "Coins"})
        parts.push_back({name, Bounds(Named(result.GetTransform(), name))});
    ExpectApart(parts);
    result.Hide();

    auto* settings = engine::FindObjectOfType<UI::SettingsPanel>();
    settings->Open();
    for (int i = 0; i < 60 && (i == 0 || settings->IsMoving()); ++i) app->Frame();  // it slides in
    engine::Transform& card = *settings->GetTransform().Find("Panel/Card");
    parts.clear();
    parts.push_back({"card", Bounds(*engine::RectTransform::Of(&card))});
    ExpectApart(parts);
    parts.clear();
    for (const char* name : {"Title", "Sound Label", "Sound Slot", "Music Label", "Music Switch", "Haptics Label",
                             "Haptics Switch", "Analytics Label", "Analytics Switch", "Version", "Close Button"})
        parts.push_back({name, Bounds(Named(card, name))});
    ExpectApart(parts);
}

// The shipped level with the most panel entries (six or more: two rows on a phone): every entry stays a finger wide (48 dp, taking
// a phone's short side as 360 dp and a tablet's as 768), inside the panel and
// apart from the others, and the board still keeps clear of the panel.
TEST_P(Layout, ManyPanelEntriesStayAFingerWide) {
    ASSERT_NO_FATAL_FAILURE(Start(LevelWithMostEntries()));
    const auto& entries = UIRoot::Instance().BuildPanel()->Items();
    ASSERT_GE(entries.size(), 6u);
    const float shortSide = static_cast<float>(std::min(GetParam().x, GetParam().y));
    const float longSide = static_cast<float>(std::max(GetParam().x, GetParam().y));
    const float pixelsPerDp = shortSide / (longSide / shortSide < 1.5f ? 768.0f : 360.0f);
    const engine::Rect panel = Bounds(Named(SafeArea(), "Build Panel"));
    std::vector<Box> tiles;
    for (const auto& entry : entries) {
        const engine::Rect r = Bounds(*engine::RectTransform::Of(&entry->GetTransform()));
        EXPECT_GE(r.width / pixelsPerDp, 48.0f) << "an entry " << r.width << " px wide";
        EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width &&
                    r.y + r.height <= panel.y + panel.height)
            << "entry " << Describe(r) << " outside the panel " << Describe(panel);
        tiles.push_back({"entry", r});
    }
    ExpectApart(tiles);
    for (const auto& point : GameRoot::Instance().SnapPoints())
        EXPECT_FALSE(Overlap(CellOnScreen(point->BlockPosition()), panel)) << "the panel covers a free cell";
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(glm::ivec2(360, 640), glm::ivec2(1080, 1920), glm::ivec2(1170, 2532),
                                           glm::ivec2(1536, 2048), glm::ivec2(640, 360), glm::ivec2(1920, 1080),
                                           glm::ivec2(2532, 1170), glm::ivec2(2048, 1536)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
