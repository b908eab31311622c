#include "game/building/build_item.h"

#include "game/building/buildable_item.h"

namespace UI {

void BuildItem::Set(Core::BuildableItem& blockTemplate, Listener itemSelected) {
    blockTemplate_ = &blockTemplate;
    callback = std::move(itemSelected);
}

void BuildItem::OnSelect() {
    if (callback) callback(*this);
}

void BuildItem::OnPointerDown(engine::PointerEventData& /*data*/) {
    OnSelect();
}

}  // namespace UI
