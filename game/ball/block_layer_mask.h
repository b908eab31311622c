#pragma once
// The ray-cast layer mask of the block layers: the union of the layers named
// in GameSettings.BallSettings.BlockLayer, built anew at each call so that it
// follows the layer names in force. Raises NullReferenceError when no game
// settings are packaged.

#include <cstdint>

std::uint32_t BlockLayerMask();
