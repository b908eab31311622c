#pragma once
// BuildItem: one entry of the build panel. It offers one template block; a
// press on the entry (pointer down, so that the same touch goes on as the drag
// of the new block) calls the entry's callback with the entry.

#include "engine/base/delegate.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"

namespace Core {
class BuildableItem;
}

namespace UI {

class BuildItem : public engine::Component, public engine::IPointerDownHandler {
    DEFLECT_COMPONENT(BuildItem)
public:
    using Listener = engine::Delegate<void(BuildItem&)>;

    // The template block this entry offers; empty until Set.
    const engine::Ref<Core::BuildableItem>& BlockTemplate() const noexcept { return blockTemplate_; }

    // Sets the offered template and the listener called on a press (an empty listener: none).
    void Set(Core::BuildableItem& blockTemplate, Listener itemSelected);

    // Calls the listener with this entry, if one is set.
    void OnSelect();

    // A press on the entry's raycast target: OnSelect.
    void OnPointerDown(engine::PointerEventData& data) override;

private:
    engine::Ref<Core::BuildableItem> blockTemplate_;
    Listener callback;
};

}  // namespace UI
