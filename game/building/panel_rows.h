#pragma once
// PanelRows: lays out the build panel's entries (the children of `container`)
// as square tiles: one centred row while they fit at least `minEntrySize`
// wide, else two rows (the first one holding the extra entry), never larger
// than `maxEntrySize`. The panel's own height follows the rows, so a panel
// of many blocks grows upwards instead of shrinking its entries below what a
// finger can take. It arranges again whenever the number of entries or the
// panel's width changes (checked every frame; allocation-free otherwise).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}

namespace UI {

class PanelRows : public engine::Component {
    DEFLECT_COMPONENT(PanelRows)
public:
    float minEntrySize = 190.0f;
    float maxEntrySize = 250.0f;
    float spacing = 24.0f;
    float paddingX = 20.0f;
    float paddingY = 25.0f;

    // Rows and tile size of the last arrangement (0 before the first).
    int Rows() const noexcept { return rows_; }
    float EntrySize() const noexcept { return size_; }

    // Arranges in the update stage, so the board's framing (LateUpdate) sees
    // the panel's new height in the same frame.
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Arrange(engine::RectTransform& panel, engine::RectTransform& content, float width);

    engine::Ref<engine::RectTransform> container;
    int arrangedCount_ = -1;
    float arrangedWidth_ = -1.0f;
    int rows_ = 0;
    float size_ = 0.0f;
};

}  // namespace UI
