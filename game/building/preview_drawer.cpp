#include "game/building/preview_drawer.h"

#include "game/building/drawer_item.h"

PreviewDrawer::PreviewDrawer() = default;
PreviewDrawer::~PreviewDrawer() = default;

glm::vec3 PreviewDrawer::StagePosition(int index) {
    return glm::vec3(kStageOriginX + kStageSpacing * static_cast<float>(index), 0.0f, 0.0f);
}

std::vector<engine::Ref<engine::RenderTexture>> PreviewDrawer::Draw(
    const std::vector<engine::Ref<engine::GameObject>>& objects) {
    if (!pool)
        pool = std::make_unique<Pooling::ObjectPool<DrawerItem>>(*drawerTemplate, static_cast<int>(objects.size()),
                                                                 &GetTransform());
    std::vector<engine::Ref<engine::RenderTexture>> pictures;
    pictures.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        engine::GameObject& object = *objects[i];
        auto& texture = *textures_.emplace_back(
            std::make_unique<engine::RenderTexture>(kTextureSize, kTextureSize, kTextureDepthBits));
        DrawerItem& stage = pool->Pop(true);
        stage.GetTransform().SetPosition(StagePosition(static_cast<int>(i)));
        stage.Draw(object, texture);
        pictures.emplace_back(&texture);
    }
    return pictures;
}

void PreviewDrawer::Reflect(engine::FieldVisitor& v) {
    v.Field("drawerTemplate", drawerTemplate);
}
