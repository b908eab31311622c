#pragma once
// PanelRows: lays out the build panel's entries (the children of `container`)
// as square tiles in lines along the panel: rows across a panel that
// stretches across the screen (the bottom band of a portrait screen), columns
// down a panel that stretches up and down (the side strip of a landscape
// screen). It takes the fewest lines in which every tile is at least
// `minEntrySize` long (the first lines holding the extra entries), never
// larger than `maxEntrySize`, and the panel's other side follows the lines:
// a panel of many blocks grows (upwards, or in from the side) instead of
// shrinking its entries below what a finger can take. It arranges again
// whenever the number of entries, the panel's length or the direction it
// stretches in changes (checked every frame; allocation-free otherwise).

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

    // Lines (rows or columns) and tile size of the last arrangement (0 before the first).
    int Rows() const noexcept { return rows_; }
    float EntrySize() const noexcept { return size_; }
    // True when the last arrangement put the entries in columns.
    bool InColumns() const noexcept { return columns_; }

    // Arranges in the update stage, so the board's framing (LateUpdate) sees
    // the panel's new size in the same frame.
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Arrange(engine::RectTransform& panel, engine::RectTransform& content, float length);

    engine::Ref<engine::RectTransform> container;
    int arrangedCount_ = -1;
    float arrangedLength_ = -1.0f;
    int rows_ = 0;
    float size_ = 0.0f;
    bool columns_ = false;
};

}  // namespace UI
