#include "game/building/panel_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace UI {

void PanelRows::Update() {
    engine::RectTransform* content = container.Get();
    engine::RectTransform* panel = engine::RectTransform::Of(&GetTransform());
    if (!content || !panel) return;
    const int count = content->ChildCount();
    const float width = panel->LocalRect().width;
    if (count == arrangedCount_ && width == arrangedWidth_) return;
    arrangedCount_ = count;
    arrangedWidth_ = width;
    Arrange(*panel, *content, width);
}

void PanelRows::Arrange(engine::RectTransform& panel, engine::RectTransform& content, float width) {
    const int count = content.ChildCount();
    const float room = std::max(1.0f, width - 2.0f * paddingX);
    auto fit = [&](int perRow) { return (room - static_cast<float>(perRow - 1) * spacing) / static_cast<float>(perRow); };
    rows_ = count > 1 && fit(count) < minEntrySize ? 2 : 1;
    const int perRow = rows_ == 2 ? (count + 1) / 2 : std::max(count, 1);
    size_ = std::min(maxEntrySize, fit(perRow));
    panel.SetSizeDelta({panel.SizeDelta().x, static_cast<float>(rows_) * size_ + static_cast<float>(rows_ - 1) * spacing +
                                                 2.0f * paddingY});
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* entry = engine::RectTransform::Of(&content.GetChild(i));
        if (!entry) continue;
        const int row = rows_ == 2 && i >= perRow ? 1 : 0;
        const int inRow = row == 0 ? std::min(count, perRow) : count - perRow;
        const int column = row == 0 ? i : i - perRow;
        const float rowWidth = static_cast<float>(inRow) * size_ + static_cast<float>(inRow - 1) * spacing;
        const float x = -rowWidth * 0.5f + size_ * 0.5f + static_cast<float>(column) * (size_ + spacing);
        const float y = rows_ == 2 ? (row == 0 ? 0.5f : -0.5f) * (size_ + spacing) : 0.0f;
        entry->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        entry->SetPivot({0.5f, 0.5f});
        entry->SetSizeDelta({size_, size_});
        entry->SetAnchoredPosition({x, y});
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
