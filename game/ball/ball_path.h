#pragma once
// The path along which the turn, the hole and the gates carry the ball: two
// cubic Bézier segments from the ball's position when the tween starts,
// through six points given as two groups of (segment end, control next to the
// segment's start, control next to its end):
//   segment 1: ball -> p0, controls p1 (near the ball) and p2 (near p0);
//   segment 2: p0 -> p3, controls p4 (near p0) and p5 (near p3).
// The tween moves the ball's transform directly (not through its
// controller), in full 3D and without turning it, measured with 10 samples
// per segment, at the ball's speed at this call (its length over that speed
// is its duration), with the tween facility's default ease, advanced with the
// frame updates. It dies with the ball.

#include <array>

#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

class Ball;

using BallPathPoints = std::array<glm::vec3, 6>;

engine::Tween StartBallPath(Ball& ball, const BallPathPoints& points);
