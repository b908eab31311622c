#include "game/flow/board_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/ui_root.h"

namespace {

// FNV-1a, 32 bits: small, fixed and the same everywhere.
class Fnv {
public:
    void Add(const std::string& text) {
        for (unsigned char c : text) Byte(c);
        Byte(0);
    }
    void Add(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<unsigned char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    }
    std::uint32_t Value() const noexcept { return hash_; }

private:
    void Byte(unsigned char c) {
        hash_ ^= c;
        hash_ *= 16777619u;
    }
    std::uint32_t hash_ = 2166136261u;
};

std::int32_t Hundredths(float v) { return static_cast<std::int32_t>(std::lround(v * 100.0f)); }

}  // namespace

BoardLayout BoardLayout::Current() {
    std::vector<engine::Ref<Core::BuildableItem>> templates;
    if (UIRoot* ui = engine::FindObjectOfType<UIRoot>()) {
        if (UI::BuildPanel* panel = ui->BuildPanel().Get()) {
            for (const auto& entry : panel->Items())
                templates.push_back(entry ? entry->BlockTemplate() : engine::Ref<Core::BuildableItem>());
        }
    }
    std::vector<engine::Ref<Core::SnapPoint>> points;
    if (GameRoot* root = engine::FindObjectOfType<GameRoot>()) points = root->SnapPoints();
    return BoardLayout(std::move(templates), std::move(points));
}

int BoardLayout::SnapPointIndex(const Core::SnapPoint* point) const {
    if (!point) return -1;
    for (std::size_t i = 0; i < snapPoints_.size(); ++i)
        if (snapPoints_[i].Get() == point) return static_cast<int>(i);
    return -1;
}

int BoardLayout::EntryIndex(const Core::BuildableItem* blockTemplate) const {
    if (!blockTemplate) return -1;
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].Get() == blockTemplate) return static_cast<int>(i);
    return -1;
}

bool BoardLayout::Fits(const Placement& p) const {
    return p.snapPoint >= 0 && p.snapPoint < static_cast<int>(snapPoints_.size()) && snapPoints_[p.snapPoint] &&
           p.entry >= 0 && p.entry < static_cast<int>(templates_.size()) && templates_[p.entry];
}

std::uint32_t BoardLayout::Fingerprint(const std::string& levelName) const {
    Fnv fnv;
    fnv.Add(levelName);
    fnv.Add(static_cast<std::int32_t>(templates_.size()));
    for (const auto& t : templates_) fnv.Add(t ? t->GetGameObject().Name() : std::string());
    fnv.Add(static_cast<std::int32_t>(snapPoints_.size()));
    for (const auto& point : snapPoints_) {
        const glm::vec3 cell = point ? point->BlockPosition() : glm::vec3(0.0f);
        fnv.Add(Hundredths(cell.x));
        fnv.Add(Hundredths(cell.z));
    }
    return fnv.Value();
}

std::vector<Placement> BoardLayout::Placements() const {
    std::vector<Placement> placements;
    for (Core::BuildableItem* item : engine::FindObjectsOfType<Core::BuildableItem>()) {
        const int point = SnapPointIndex(item->BuiltPoint().Get());
        const int entry = EntryIndex(item->Original().Get());
        if (point >= 0 && entry >= 0) placements.push_back({point, entry});
    }
    std::sort(placements.begin(), placements.end(),
              [](const Placement& a, const Placement& b) { return a.snapPoint < b.snapPoint; });
    return placements;
}
