#pragma once
// BoardLayout: what can be placed where in the level being played — the build
// panel's templates in panel order and the game root's snap points in their
// order. A placement names a snap point and a panel entry by those indices,
// so a board can be written down, stored and rebuilt without any scene data.
//
// The fingerprint sums up the level as the player sees it (its scene name,
// each template's object name, each snap point's cell): two layouts with the
// same fingerprint take the same placements to the same board. It is computed
// from names and whole hundredths of units only, so it is the same on every
// build of the game.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace Core {
class BuildableItem;
class SnapPoint;
}  // namespace Core

// Snap point `snapPoint` carries a clone of panel entry `entry`'s template.
struct Placement {
    int snapPoint = 0;
    int entry = 0;
    bool operator==(const Placement& other) const noexcept {
        return snapPoint == other.snapPoint && entry == other.entry;
    }
};

class BoardLayout {
public:
    BoardLayout() = default;
    BoardLayout(std::vector<engine::Ref<Core::BuildableItem>> templates,
                std::vector<engine::Ref<Core::SnapPoint>> snapPoints)
        : templates_(std::move(templates)), snapPoints_(std::move(snapPoints)) {}

    // The layout of the current play: UIRoot's build panel entries and
    // GameRoot's snap points; empty parts where either is missing.
    static BoardLayout Current();

    const std::vector<engine::Ref<Core::BuildableItem>>& Templates() const noexcept { return templates_; }
    const std::vector<engine::Ref<Core::SnapPoint>>& SnapPoints() const noexcept { return snapPoints_; }

    // The index of `point` among the snap points, or -1.
    int SnapPointIndex(const Core::SnapPoint* point) const;
    // The index of `blockTemplate` among the templates, or -1.
    int EntryIndex(const Core::BuildableItem* blockTemplate) const;
    // True when both indices exist in this layout.
    bool Fits(const Placement& placement) const;

    // See the header comment; `levelName` is the level's scene name.
    std::uint32_t Fingerprint(const std::string& levelName) const;

    // The blocks on the board now, one placement per built-on snap point, in
    // snap point order: every BuildableItem with a BuiltPoint of this layout
    // whose template is one of its entries.
    std::vector<Placement> Placements() const;

private:
    std::vector<engine::Ref<Core::BuildableItem>> templates_;
    std::vector<engine::Ref<Core::SnapPoint>> snapPoints_;
};
