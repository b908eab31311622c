#pragma once
// What a camera clears before it draws.

namespace engine {

enum class ClearFlags {
    SolidColor,  // colour (to the background colour) and depth
    Depth,       // depth only: draws over what is there
    Nothing,
};

}  // namespace engine
