#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building_world.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/drawer_item.h"
#include "game/building/preview_drawer.h"
#include "game/ui/view_center.h"

namespace {

using buildtest::BuildingWorld;
using Core::BuildableItem;

// The main scene's panel: a canvas with the panel strip along the bottom, the
// game's entry and preview stage prefabs, and the preview drawer.
std::string PanelScene(const std::string& itemTemplate = R"({"asset": "assets/prefabs/ui/build_item.prefab"})") {
    return R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"},
       "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
       "children": [
         {"name": "Build Panel", "id": "strip",
          "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [0, 300]},
          "components": [
            {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "childAlignment": 4}},
            {"type": "BuildPanel", "fields": {"container": {"ref": "strip"}, "itemTemplate": )" +
           itemTemplate + R"(, "previewDrawer": {"ref": "drawer"}}}]},
         {"name": "Plain Entry", "id": "plain", "active": false, "transform": {"type": "RectTransform"},
          "components": [{"type": "BuildItem"}]}]},
      {"name": "Preview Drawer", "id": "drawer",
       "components": [{"type": "PreviewDrawer",
                       "fields": {"drawerTemplate": {"asset": "assets/prefabs/preview_drawer_item.prefab"}}}]}
    ]})";
}

class BuildPanel : public ::testing::Test {
protected:
    void SetUp() override {
        board.world.LoadSceneText("Panel", PanelScene());
        panel = engine::FindObjectOfType<UI::BuildPanel>();
        ASSERT_NE(panel, nullptr);
        board.world.Step();
    }

    // Three blocks as the level scene holds them, in panel order.
    std::vector<engine::Ref<BuildableItem>> LevelBlocks() {
        auto& plain = board.AddTemplate("Reflector", {5, 0, 10});
        auto& turned = board.AddTemplate("Turn", {0, 2, 5}, {0, -2, 0});
        turned.GetTransform().SetEulerAngles({0, 90, 0});
        turned.GetTransform().SetLocalScale({2, 2, 2});
        auto& centred = board.AddTemplate("Gates", {-5, 0, 10});
        auto& marker = engine::GameObject::Create("Centre");
        marker.AddComponent<ViewCenter>();
        marker.GetTransform().SetParent(&centred.GetTransform(), false);
        marker.GetTransform().SetLocalPosition({1, 0, 2});
        return {&plain, &turned, &centred};
    }

    glm::vec2 EntryCentre(int index) const {
        auto* rect = panel->Items().at(index)->GetGameObject().GetComponent<engine::RectTransform>();
        return rect->ScreenRect().Center();
    }

    BuildingWorld board;
    UI::BuildPanel* panel = nullptr;
};

TEST_F(BuildPanel, MakesOneEntryPerBlockInOrderWithAPictureFromItsOwnStage) {
    const auto blocks = LevelBlocks();
    const glm::quat turnedRotation = blocks[1]->GetTransform().Rotation();
    panel->Init(blocks);

    ASSERT_EQ(panel->Items().size(), 3u);
    auto* container = panel->GetGameObject().GetComponent<engine::RectTransform>();
    ASSERT_EQ(container->ChildCount(), 3);
    std::vector<const engine::Texture*> pictures;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UI::BuildItem& entry = *panel->Items()[i];
        EXPECT_EQ(entry.BlockTemplate(), blocks[i]);
        EXPECT_EQ(&entry.GetTransform(), &container->GetChild(i));

        // The block stands on stage i, whose camera drew it once into the entry's picture.
        engine::Transform* stageTransform = blocks[i]->GetTransform().Parent();
        ASSERT_NE(stageTransform, nullptr);
        auto* stage = stageTransform->GetGameObject().GetComponent<DrawerItem>();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stageTransform->Position(), glm::vec3(5000 + 50 * i, 0, 0));
        EXPECT_TRUE(stage->GetGameObject().ActiveSelf());
        EXPECT_FALSE(stage->StageCamera()->Enabled());

        auto* raw = entry.GetGameObject().GetComponentInChildren<engine::RawImage>();
        ASSERT_NE(raw, nullptr);
        auto texture = raw->GetTexture().As<engine::RenderTexture>();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Size(), glm::ivec2(512, 512));
        EXPECT_TRUE(texture->HasDepthBuffer());
        EXPECT_EQ(texture->RenderCount(), 1);
        EXPECT_EQ(texture->LastCamera(), stage->StageCamera());
        pictures.push_back(texture.Get());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);

    // Placement on the stages: origin on the stage's origin, rotation and scale kept;
    // a block with a view-centre marker has the marker there instead.
    EXPECT_EQ(blocks[0]->GetTransform().Position(), glm::vec3(5000, 0, 0));
    EXPECT_EQ(blocks[1]->GetTransform().Position(), glm::vec3(5050, 0, 0));
    EXPECT_NEAR(std::abs(glm::dot(blocks[1]->GetTransform().Rotation(), turnedRotation)), 1.0f, 1e-5f);
    EXPECT_EQ(blocks[1]->GetTransform().LossyScale(), glm::vec3(2));
    const auto* marker = blocks[2]->GetGameObject().GetComponentInChildren<ViewCenter>();
    const glm::vec3 markerAt = marker->GetTransform().Position();
    EXPECT_NEAR(markerAt.x, 5100, 1e-3f);
    EXPECT_NEAR(markerAt.y, 0, 1e-3f);
    EXPECT_NEAR(markerAt.z, 0, 1e-3f);

    // The pictures are taken once: nothing draws them again.
    board.world.Step(5);
    for (const auto* picture : pictures)
        EXPECT_EQ(static_cast<const engine::RenderTexture*>(picture)->RenderCount(), 1);
}

TEST_F(BuildPanel, APressPutsTheBlockInHandBeforeItemSelectedAndEveryPressMakesANewClone) {
    auto& snapA = board.AddSnapPoint({5, 0, 10});
    auto& snapB = board.AddSnapPoint({-5, 0, 10});
    const auto blocks = LevelBlocks();
    panel->Init(blocks);
    board.world.Step();  // the strip lays its entries out

    std::vector<std::string> seen;
    panel->ItemSelected().AddListener([&] {
        const auto& held = board.builder->Target();
        seen.push_back(held && held->Original() == blocks[1] ? "in hand" : "empty hand");
    });

    for (auto* snap : {&snapA, &snapB}) {
        board.world.Platform().PointerDown(EntryCentre(1));
        board.world.Step();
        EXPECT_EQ(blocks[1]->Original(), blocks[1]);  // a selected template points to itself
        board.Move(snap->BlockPosition());
        board.Release(snap->BlockPosition());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"in hand", "in hand"}));

    const auto built = BuildingWorld::BuiltBlocks();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_NE(built[0], built[1]);
    for (auto* block : built) EXPECT_EQ(block->Original(), blocks[1]);
    EXPECT_FALSE(snapA.GetGameObject().ActiveSelf());
    EXPECT_FALSE(snapB.GetGameObject().ActiveSelf());
    // The entries stay.
    EXPECT_EQ(panel->Items().size(), 3u);
}

TEST_F(BuildPanel, ALevelWithoutBlocksGetsAnEmptyPanelAndNoStages) {
    panel->Init({});
    EXPECT_TRUE(panel->Items().empty());
    EXPECT_EQ(engine::FindObjectOfType<PreviewDrawer>()->GetTransform().ChildCount(), 0);
    EXPECT_TRUE(engine::FindObjectsOfType<DrawerItem>().empty());
}

TEST(BuildPanelTemplate, AnEntryTemplateWithoutARawImageIsRefusedBeforeAnythingIsMade) {
    BuildingWorld board;
    board.world.LoadSceneText("Panel", PanelScene(R"({"ref": "plain"})"));
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    ASSERT_NE(panel, nullptr);
    auto& block = board.AddTemplate("Reflector", {5, 0, 10});
    try {
        panel->Init({&block});
        FAIL() << "expected NotSupportedError";
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(),
                     "The build panel's entry template \"Plain Entry\" has no RawImage to show a block's preview; "
                     "add one to it.");
    }
    EXPECT_TRUE(panel->Items().empty());
    EXPECT_EQ(block.GetTransform().Parent(), nullptr);  // not moved to a stage
    EXPECT_TRUE(engine::FindObjectsOfType<DrawerItem>().empty());
}

}  // namespace
