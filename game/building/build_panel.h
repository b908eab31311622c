#pragma once
// BuildPanel: the strip of entries from which the player takes blocks. Init
// receives the level's buildable blocks in panel order, has the preview drawer
// move them off the board onto preview stages (they stay there as the
// templates the Builder clones) and render one picture of each, and makes one
// entry per block showing its picture. Pressing an entry puts a clone of its
// block in hand and then raises ItemSelected. Entries are never used up.

#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}
namespace Core {
class BuildableItem;
}
class PreviewDrawer;

namespace UI {

class BuildItem;

class BuildPanel : public engine::Component {
    DEFLECT_COMPONENT(BuildPanel)
public:
    BuildPanel();

    // Appends one entry per item, in the given order, each a clone of the
    // entry template under the container showing its item's preview in the
    // first raw image found on the entry. Called once per level load. Raises
    // NullReferenceError when the container, the entry template or the preview
    // drawer is not set, and NotSupportedError naming the template when an
    // entry has no raw image (before anything is drawn or made).
    void Init(const std::vector<engine::Ref<Core::BuildableItem>>& items);

    // The entries in panel order; empty before Init.
    const std::vector<engine::Ref<BuildItem>>& Items() const noexcept { return items_; }

    // Raised after a press has put a block in hand (the Builder's Target is set by then).
    engine::Event<>& ItemSelected() noexcept { return itemSelected_; }

    // "container", "itemTemplate", "previewDrawer".
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnItemSelected(BuildItem& item);

    engine::Ref<engine::RectTransform> container;
    engine::Ref<BuildItem> itemTemplate;
    engine::Ref<PreviewDrawer> previewDrawer;
    std::vector<engine::Ref<BuildItem>> items_;
    engine::Event<> itemSelected_;
};

}  // namespace UI
