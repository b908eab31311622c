#pragma once
// PreviewDrawer: renders one still picture of each given object. Each object
// is moved onto a preview stage of its own (a pooled DrawerItem) far from the
// board, stage i at world (5000 + 50 i, 0, 0), and drawn once by the stage's
// camera into a new 512 x 512 render texture without a depth buffer. The
// stages stay active afterwards, each holding its object.
//
// The drawer owns the textures it made and frees them when it is destroyed
// (with the level's scenes); Refs to them read empty from then on.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/render_texture.h"
#include "game/pooling/object_pool.h"

class DrawerItem;

class PreviewDrawer : public engine::Component {
    DEFLECT_COMPONENT(PreviewDrawer)
public:
    static constexpr int kTextureSize = 512;
    // Pictures get a depth buffer: without one a block's far faces could be
    // drawn over its near ones (curved tubes, gates), a plainly wrong picture.
    static constexpr int kTextureDepthBits = 24;
    static constexpr float kStageOriginX = 5000.0f;
    static constexpr float kStageSpacing = 50.0f;

    PreviewDrawer();
    ~PreviewDrawer() override;

    // One picture per object, in the same order. The first call makes the
    // stage pool with one idle stage per object; later calls pop more stages
    // as needed. Raises NullReferenceError when the stage template is not set
    // or an object is empty.
    std::vector<engine::Ref<engine::RenderTexture>> Draw(const std::vector<engine::Ref<engine::GameObject>>& objects);

    // Where stage `index` of one Draw call stands.
    static glm::vec3 StagePosition(int index);

    // "drawerTemplate".
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<DrawerItem> drawerTemplate;
    std::unique_ptr<Pooling::ObjectPool<DrawerItem>> pool;
    std::vector<std::unique_ptr<engine::RenderTexture>> textures_;
};
