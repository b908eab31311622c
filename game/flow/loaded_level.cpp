/*
 * Turns live scene objects into a Puzzle::LevelReading: ground cells first, then the ball, then
 * the blocks, which are gathered in one list and handed to AssembleBoard at the end. Positions
 * become cell indexes and directions become one of four headings. A ball or block that does not
 * convert cleanly is noted as unreadable and reading goes on with a default, so one call reports
 * all such problems and callers must look at the lists before using the board.
 */
#include "game/flow/loaded_level.h"

#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/spline/bezier_point.h"
#include "engine/spline/bezier_spline.h"
#include "game/ball/ball.h"
#include "game/ball/block.h"
#include "game/board/block_components.h"
#include "game/board/block_pairing.h"
#include "game/board/board_assembly.h"
#include "game/board/board_grid.h"
#include "game/building/buildable_item.h"
#include "game/flow/game_root.h"

namespace {

using Puzzle::Cell;
using Puzzle::Heading;

// The heading of a direction in the ground plane, when it is one of the four.
std::optional<Heading> HeadingOfDirection(const glm::vec3& direction) {
    // atan2 takes x first, so +z gives 0 degrees and +x gives 90, the yaw of a turn about the
    // vertical. A direction leaning out of the plane by more than 0.001 is refused, as its yaw
    // alone would hide the slope.
    if (std::fabs(direction.y) > 1e-3f) return std::nullopt;
    const float degrees = glm::degrees(std::atan2(direction.x, direction.z));
    return Puzzle::QuarterTurnHeading(0.0f, degrees, 0.0f);
}

// A transform turned by quarter turns about the vertical only, as a heading.
std::optional<Heading> HeadingOf(const engine::Transform& transform) {
    // Up pointing straight up rules out tilt and roll, which leaves the turn about the vertical as
    // the only thing Forward can show. A block lying on its side is refused here even when its
    // Forward is level.
    if (std::fabs(transform.Up().y - 1.0f) > 1e-3f) return std::nullopt;
    return HeadingOfDirection(transform.Forward());
}

Cell GridCell(const glm::vec3& position) {
    return {Puzzle::CellIndex(position.x), Puzzle::CellIndex(position.z)};
}

bool OnGrid(const glm::vec3& position) {
    return Puzzle::OnGrid(position.x) && Puzzle::OnGrid(position.z);
}

// The kind of `block` by its component's type name, as the board reader
// reads a prefab (block_components.h); `tube` gets a curved block's shape,
// and `problem` why the model cannot follow it. Nothing for a block the
// model does not know.
std::optional<Puzzle::BlockKind> KindOf(const Block& block, Puzzle::TubeShape& tube, std::string& problem) {
    std::optional<Puzzle::BlockKind> kind;
    for (const Puzzle::BlockComponent& known : Puzzle::kBlockComponents)
        if (block.TypeName() == known.type) kind = known.kind;
    if (kind != Puzzle::BlockKind::Tube) return kind;
    const engine::Transform& own = block.GetTransform();
    const auto* spline = block.GetGameObject().GetComponentInChildren<engine::BezierSpline>(true);
    if (!spline || spline->Count() < 2) {
        problem = "a curved block whose spline has fewer than two points";
    } else {
        const engine::Transform& last = spline->ControlPoint(spline->Count() - 1).GetTransform();
        // The ends are measured in the block's own space, so a tube has the same shape however the
        // block is placed or turned; its heading is read separately.
        const glm::vec3 start = own.InverseTransformPoint(spline->ControlPoint(0).GetTransform().Position());
        const glm::vec3 end = own.InverseTransformPoint(last.Position());
        problem = Puzzle::TubeShapeOf(start.x, start.z, end.x, end.z,
                                      HeadingOfDirection(own.InverseTransformDirection(last.Forward())), tube);
    }
    return Puzzle::BlockKind::Tube;
}

}  // namespace

Puzzle::LevelReading ReadLoadedLevel(const std::vector<Core::BuildableItem*>& items,
                                     const std::vector<engine::Ref<engine::GameObject>>& cells, int exitLimit,
                                     const std::string& name) {
    Puzzle::LevelReading reading;
    Puzzle::Board& board = reading.board;
    board.name = name;
    board.exitLimit = exitLimit;
    if (exitLimit <= 0)
        reading.faults.push_back("no exit limit (Height is " + std::to_string(exitLimit) +
                                 "): the first block the ball leaves would lose the level");

    const int ground = engine::LayerMask::NameToLayer("Ground");
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        const engine::GameObject& object = collider->GetGameObject();
        if (object.Layer() != ground) continue;
        const glm::vec3 at = object.GetTransform().Position();
        if (OnGrid(at)) board.cells.insert(GridCell(at));
        else reading.unreadable.push_back("the cell " + object.Name() + " is off the 5-unit grid");
    }
    // The cells under the buildable blocks too, in case the preparation hid them already.
    for (const engine::Ref<engine::GameObject>& cell : cells)
        if (cell && OnGrid(cell->GetTransform().Position())) board.cells.insert(GridCell(cell->GetTransform().Position()));

    if (const engine::Ref<Ball>& ball = GameRoot::Instance().Ball()) {
        const std::optional<Heading> heading = HeadingOf(ball->GetTransform());
        // An unreadable ball still gets a cell and, without a heading, North; the entry in
        // unreadable is what tells the caller not to rely on them.
        if (!OnGrid(ball->GetTransform().Position()) || !heading)
            reading.unreadable.push_back("the ball is off the grid or not turned by quarter turns");
        board.ball = GridCell(ball->GetTransform().Position());
        board.ballHeading = heading.value_or(Heading::North);
    } else {
        reading.unreadable.push_back("the level has no ball");
    }

    std::vector<Puzzle::PlacedBlock> placed;
    auto place = [&](const Block& block, const Core::BuildableItem* item, const engine::GameObject* cell) {
        Puzzle::PlacedBlock p;
        std::string problem;
        const std::optional<Puzzle::BlockKind> kind = KindOf(block, p.block.tube, problem);
        if (!kind) return;
        const glm::vec3 at = block.GetTransform().Position();
        const std::optional<Heading> heading = HeadingOf(block.GetTransform());
        p.block.kind = *kind;
        p.block.heading = heading.value_or(Heading::North);
        p.block.name = block.GetGameObject().Name();
        p.z = at.z;
        p.buildable = item != nullptr;
        p.preferredPosition = item ? item->PreferredPosition : 0;
        // A fixed block counts as on a cell and takes the cell of its own position. A buildable
        // one takes the cell the preparation found; without one it is marked as off any cell,
        // though p.cell still gets an index from its position.
        p.onCell = !item || cell != nullptr;
        p.cell = cell ? GridCell(cell->GetTransform().Position()) : GridCell(at);
        if (!problem.empty()) reading.unreadable.push_back(p.block.name + " is " + problem);
        if (!heading) reading.unreadable.push_back(p.block.name + " is not turned by quarter turns about the vertical");
        // A buildable block in the reserve area may lie off the grid, as it gets no snap point; a
        // fixed block there must still be on it.
        if (!OnGrid(at) && !(p.buildable && Puzzle::InReserveArea(at.z)))
            reading.unreadable.push_back(p.block.name + " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) +
                                         ") is off the 5-unit grid");
        placed.push_back(std::move(p));
    };
    // Buildable blocks are passed over here and added by the next loop with their item and cell;
    // taking them in both would place them twice.
    for (Block* block : engine::FindObjectsOfType<Block>())
        if (!block->GetGameObject().GetComponent<Core::BuildableItem>()) place(*block, nullptr, nullptr);
    // The two lists are paired by index, so their order must match; where cells is shorter than
    // items, the remaining items count as having no cell.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (const Block* block = items[i]->GetGameObject().GetComponent<Block>())
            place(*block, items[i], i < cells.size() ? cells[i].Get() : nullptr);
        else
            reading.unreadable.push_back(items[i]->GetGameObject().Name() + " is buildable but is no block");
    }
    Puzzle::AssembleBoard(board, placed, reading.faults);
    return reading;
}
