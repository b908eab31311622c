/*
 * Turns world positions, Euler angles and spline end points into cell indices, headings and tube
 * shapes, and turns down rotations and splines that do not fit the grid.
 */
#include "game/board/board_grid.h"

#include <cmath>

namespace Puzzle {

bool OnGrid(float v) {
    // The distance is compared in world units: 14.995 lies 0.005 from 15 and passes, 14.9 lies 0.1
    // away and fails.
    return std::fabs(v / kCellSize - std::round(v / kCellSize)) * kCellSize < kGridTolerance;
}

int CellIndex(float v) {
    return static_cast<int>(std::lround(v / kCellSize));
}

std::optional<Heading> QuarterTurnHeading(float eulerX, float eulerY, float eulerZ) {
    if (std::fabs(eulerX) > 0.01f || std::fabs(eulerZ) > 0.01f) return std::nullopt;
    const float quarters = eulerY / 90.0f;
    if (std::fabs(quarters - std::round(quarters)) > 0.001f) return std::nullopt;
    // The second modulo folds negative turns: -90 degrees gives -1, then 3, West.
    return static_cast<Heading>(((static_cast<int>(std::lround(quarters)) % 4) + 4) % 4);
}

std::string TubeShapeOf(float startX, float startZ, float endX, float endZ, std::optional<Heading> exitSide,
                        TubeShape& shape) {
    if (std::fabs(startX) > kGridTolerance || std::fabs(startZ + kCellSize / 2) > kGridTolerance || !exitSide)
        return "a curved block whose spline does not start at the middle of its cell's near edge";
    // The end point lies half a cell out of its cell's centre along the exit side.
    const Cell out = Step({}, *exitSide);
    // A tube leaving East from cell (1, 1) ends at (7.5, 5); taking off 2.5 gives x 5, index 1.
    const float cx = endX - static_cast<float>(out.x) * kCellSize / 2;
    const float cz = endZ - static_cast<float>(out.z) * kCellSize / 2;
    if (!OnGrid(cx) || !OnGrid(cz)) return "a curved block whose spline does not end in the middle of a cell edge";
    shape.exitCell = {CellIndex(cx), CellIndex(cz)};
    shape.exitSide = *exitSide;
    return "";
}

}  // namespace Puzzle
