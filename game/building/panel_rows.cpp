/*
 * Update compares the entry count, the panel's length and its direction with those of the last
 * arrangement and calls Arrange only when one differs. Arrange looks for the fewest lines that
 * keep entries at the minimum size, sizes the panel across those lines and centres each line in
 * the container. It changes only the panel's size across the lines, never the length it was given,
 * so its own result does not set off another round.
 */
#include "game/building/panel_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace UI {

void PanelRows::Update() {
    engine::RectTransform* content = container.Get();
    engine::RectTransform* panel = engine::RectTransform::Of(&GetTransform());
    if (!content || !panel) return;
    const int count = content->ChildCount();
    // A panel stretched up and down is a side strip: its entries go in columns.
    const bool columns = panel->AnchorMin().y != panel->AnchorMax().y;
    const float length = columns ? panel->LocalRect().height : panel->LocalRect().width;
    // Changing a size, spacing or padding field alone does not pass this test; the new value takes
    // effect at the next arrangement.
    if (count == arrangedCount_ && length == arrangedLength_ && columns == columns_) return;
    arrangedCount_ = count;
    arrangedLength_ = length;
    // Arrange reads columns_, so it has to be set before the call.
    columns_ = columns;
    Arrange(*panel, *content, length);
}

void PanelRows::Arrange(engine::RectTransform& panel, engine::RectTransform& content, float length) {
    const int count = content.ChildCount();
    // Along the lines and across them, as rows; columns swap the two.
    const float paddingAlong = columns_ ? paddingY : paddingX;
    const float paddingAcross = columns_ ? paddingX : paddingY;
    const float room = std::max(1.0f, length - 2.0f * paddingAlong);
    // The entry size at which perLine entries and the gaps between them fill the room: room 500,
    // spacing 20 and 4 entries give (500 - 60) / 4 = 110.
    auto fit = [&](int perLine) { return (room - static_cast<float>(perLine - 1) * spacing) / static_cast<float>(perLine); };
    // Rounds up, so 7 entries on 2 lines make 4 per line. Counting at least one entry keeps the
    // result above zero for an empty container, as it is divided by later.
    auto perLineOf = [&](int lines) { return (std::max(count, 1) + lines - 1) / lines; };
    // Lines are added one at a time until the entries reach minEntrySize. The search ends at one
    // entry per line even if they are still smaller.
    rows_ = 1;
    while (rows_ < count && fit(perLineOf(rows_)) < minEntrySize) ++rows_;
    const int perLine = perLineOf(rows_);
    size_ = std::min(maxEntrySize, fit(perLine));
    // Two lines of size 110 with spacing 20 and padding 10 take 220 + 20 + 20 = 260.
    const float across = static_cast<float>(rows_) * size_ + static_cast<float>(rows_ - 1) * spacing + 2.0f * paddingAcross;
    if (columns_) {
        panel.SetSizeDelta({across, panel.SizeDelta().y});
    } else {
        panel.SetSizeDelta({panel.SizeDelta().x, across});
    }
    const float step = size_ + spacing;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* entry = engine::RectTransform::Of(&content.GetChild(i));
        // A child without a RectTransform is passed over, but its index still counts, so its place
        // stays empty.
        if (!entry) continue;
        const int line = i / perLine;
        // The last line may be shorter and is centred by its own count: with 7 entries at 4 per
        // line it holds 3.
        const int inLine = std::min(perLine, count - line * perLine);
        const int place = i - line * perLine;
        const float lineLength = static_cast<float>(inLine) * size_ + static_cast<float>(inLine - 1) * spacing;
        // The centre of the entry, measured from the middle of its line: three entries of 110 with
        // spacing 20 span 370 and land at -130, 0 and 130.
        const float along = -lineLength * 0.5f + size_ * 0.5f + static_cast<float>(place) * step;
        // The first line on top (rows) or on the left (columns).
        const float lineOffset = (static_cast<float>(line) - static_cast<float>(rows_ - 1) * 0.5f) * step;
        // Anchors and pivot in the middle make the anchored position below an offset from the
        // container's centre.
        entry->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        entry->SetPivot({0.5f, 0.5f});
        entry->SetSizeDelta({size_, size_});
        // y grows upwards, so it is negated: of two rows 130 apart the first has offset -65 and
        // lands at +65, and in a column the first entry comes out on top.
        entry->SetAnchoredPosition(columns_ ? glm::vec2(lineOffset, -along) : glm::vec2(along, -lineOffset));
    }
}

void PanelRows::Reflect(engine::FieldVisitor& v) {
    v.Field("container", container);
    v.Field("minEntrySize", minEntrySize);
    v.Field("maxEntrySize", maxEntrySize);
    v.Field("spacing", spacing);
    v.Field("paddingX", paddingX);
    v.Field("paddingY", paddingY);
}

}  // namespace UI
