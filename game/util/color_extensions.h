#pragma once
// Channel edits of colours.

#include <concepts>

namespace Utility::ColorExtensions {

// The colour with its alpha channel replaced: (color.r, color.g, color.b,
// value). Works with any colour value that has a float channel `a`
// (glm::vec4 included), so that it serves the engine's colour type as well.
template <class Color>
    requires requires(Color color, float value) {
        { color.a = value };
    }
Color SetA(Color color, float value) {
    color.a = value;
    return color;
}

}  // namespace Utility::ColorExtensions
