#pragma once
// The one GL header the backend uses: OpenGL ES 3.0 only, so that the same
// calls run on WebGL2 in the browser. No desktop-GL entry points and no
// extensions.

#include <GLES3/gl3.h>
