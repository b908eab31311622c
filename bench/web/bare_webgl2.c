// The smallest browser program of its kind: one WebGL2 context on the page's
// canvas, cleared in the browser's frame callback. The page-load benchmark
// sets the game's page beside it (transfer size, time to the first frame,
// and frames per second: Module.frames counts them).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

static void Frame(void) {
    static int first = 1;
    glClearColor(0.15f, 0.2f, 0.28f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (first) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    EM_ASM({ Module.frames = (Module.frames || 0) + 1; });
    first = 0;
}

int main(void) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
