#pragma once
// The 5-unit grid a level stands on, as the board model reads positions and
// turns: cell (x, z) is the cell whose centre stands at world (5x, 0, 5z).

#include <optional>
#include <string>

#include "game/board/board.h"

namespace Puzzle {

inline constexpr float kCellSize = 5.0f;
// How far a position may lie off the grid and still count as on it.
inline constexpr float kGridTolerance = 0.01f;

// True when `v` is a whole number of cells (within the tolerance).
bool OnGrid(float v);
// The cell index nearest to `v`.
int CellIndex(float v);

// A quarter-turn rotation about y (Euler angles in degrees) as a heading;
// nothing for any other rotation.
std::optional<Heading> QuarterTurnHeading(float eulerX, float eulerY, float eulerZ);

// A curved tube's shape from its spline, in the block's own frame: the first
// point (x, z) must stand in the middle of the cell's south edge, the last
// (x, z) in the middle of the edge it leaves by, heading `exitSide` (nothing
// when the last point is not turned by quarter turns). Returns "" and fills
// `shape`, or the reason the model cannot follow the tube.
std::string TubeShapeOf(float startX, float startZ, float endX, float endZ, std::optional<Heading> exitSide,
                        TubeShape& shape);

}  // namespace Puzzle
