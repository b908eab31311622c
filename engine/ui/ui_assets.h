#pragma once
// Asset files of the interface, loaded through Assets by extension:
//   *.ttf      a Font
//   *.png      an ImageTexture (RGBA; the file's top row becomes the texture's top)
//   *.sprite   a Sprite: {"texture": "assets/ui/art/panel.png",
//                         "rect": [x, y, width, height],   (optional: texture pixels from the bottom-left)
//                         "border": [left, bottom, right, top]}   (optional: the sliced edges, pixels)
// Each failure is a DataError naming the file and the reason.

#include <memory>
#include <string>

#include "engine/render/image_texture.h"

namespace engine {

// Registers the three loaders (again: harmless).
void RegisterUiAssets();

// Decodes PNG bytes; throws DataError naming `path` when they are not an image.
std::unique_ptr<ImageTexture> DecodePng(const std::string& path, const std::string& bytes);

}  // namespace engine
