#include "game/building/build_panel.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/core/objects.h"
#include "engine/data/instantiate.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/preview_drawer.h"

namespace UI {

namespace {

engine::RawImage* FindRawImage(const engine::GameObject& entry) {
    return entry.GetComponentInChildren<engine::RawImage>(true);
}

}  // namespace

BuildPanel::BuildPanel() : itemSelected_("ItemSelected") {}

void BuildPanel::Init(const std::vector<engine::Ref<Core::BuildableItem>>& items) {
    engine::RectTransform& parent = *container;
    const BuildItem& entryTemplate = *itemTemplate;
    PreviewDrawer& drawer = *previewDrawer;
    if (!FindRawImage(entryTemplate.GetGameObject()))
        throw engine::NotSupportedError("The build panel's entry template \"" + entryTemplate.ObjectName() +
                                        "\" has no RawImage to show a block's preview; add one to it.");

    std::vector<engine::Ref<engine::GameObject>> blocks;
    blocks.reserve(items.size());
    for (const auto& item : items) blocks.emplace_back(&item->GetGameObject());
    const auto textures = drawer.Draw(blocks);

    for (std::size_t i = 0; i < items.size(); ++i) {
        BuildItem& entry = engine::Instantiate(entryTemplate, &parent, false);
        entry.Set(*items[i], BuildItem::Listener::Method<&BuildPanel::OnItemSelected>(this));
        FindRawImage(entry.GetGameObject())->SetTexture(textures[i]);
        items_.emplace_back(&entry);
    }
}

void BuildPanel::OnItemSelected(BuildItem& item) {
    Core::BuildableItem& blockTemplate = *item.BlockTemplate();
    blockTemplate.SetOriginal(&blockTemplate);
    auto* builder = engine::FindObjectOfType<Core::Builder>();
    if (!builder)
        throw engine::NullReferenceError("No Builder is active in the loaded scenes; the build panel needs one to put blocks in hand.");
    builder->StartBuild(blockTemplate);
    itemSelected_.Invoke();
}

void BuildPanel::Reflect(engine::FieldVisitor& v) {
    v.Field("container", container);
    v.Field("itemTemplate", itemTemplate);
    v.Field("previewDrawer", previewDrawer);
}

}  // namespace UI
