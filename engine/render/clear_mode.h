#pragma once
// What a camera clears before it draws.

namespace engine {

enum class ClearMode {
    ColorAndDepth,  // to the background colour, and the depth buffer
    DepthOnly,      // draws over what is there
    None,
};

}  // namespace engine
