#include "engine/platform/web/web_platform.h"

#include <algorithm>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <glm/common.hpp>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/input_event.h"
#include "engine/input/input_state.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kInterfaceCanvas = "#interface";
constexpr double kMaxPhonePixelRatio = 2.0;

WebPlatform* g_platform = nullptr;

// clang-format off
// The page's safe-area insets in CSS pixels, measured on a probe element.
EM_JS(void, deflect_safe_area, (double* out), {
    var probe = document.getElementById('deflect-safe-area');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'deflect-safe-area';
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    HEAPF64[(out >> 3) + 0] = parseFloat(style.paddingLeft) || 0;
    HEAPF64[(out >> 3) + 1] = parseFloat(style.paddingBottom) || 0;
    HEAPF64[(out >> 3) + 2] = parseFloat(style.paddingRight) || 0;
    HEAPF64[(out >> 3) + 3] = parseFloat(style.paddingTop) || 0;
});

// Sound follows the page: browsers let audio start only from a player's
// gesture (a touch's end, a click, a key), so each gesture resumes every
// suspended OpenAL context until they run; a hidden page suspends them and a
// shown one resumes them. Module.deflectAudioState() tells the page's tests.
EM_JS(void, deflect_audio_follow_page, (), {
    var contexts = function () {
        var out = [];
        if (typeof AL !== "undefined" && AL.contexts)
            for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) out.push(AL.contexts[id].audioCtx);
        return out;
    };
    var resume = function () {
        if (document.hidden) return;
        contexts().forEach(function (ctx) { if (ctx.state === "suspended") ctx.resume(); });
    };
    ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function (type) {
        window.addEventListener(type, resume, true);
    });
    document.addEventListener("visibilitychange", function () {
        contexts().forEach(function (ctx) {
            if (document.hidden) { if (ctx.state === "running") ctx.suspend(); }
            else if (ctx.state === "suspended") ctx.resume();
        });
    });
    Module.deflectAudioState = function () {
        var all = contexts();
        return all.length ? all.map(function (ctx) { return ctx.state; }).join(",") : "none";
    };
});

// Module.deflectWake(): the page's way to start the frames again.
EM_JS(void, deflect_page_wake_hook, (), {
    Module.deflectWake = function () { _deflect_platform_wake(); };
});

// The interface's canvas over the scene's, where the page has none.
EM_JS(void, deflect_interface_canvas, (), {
    if (document.getElementById('interface')) return;
    var canvas = document.createElement('canvas');
    canvas.id = 'interface';
    canvas.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh;height:100dvh;display:block;pointer-events:none';
    var scene = document.getElementById('canvas');
    scene.parentNode.insertBefore(canvas, scene.nextSibling);
});

EM_JS(int, deflect_coarse_pointer, (), {
    return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});
// clang-format on

InputState* Input() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->Service<InputState>() : nullptr;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    InputState* input = Input();
    if (!input || !g_platform) return EM_TRUE;
    g_platform->Wake();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        glm::vec2 p = g_platform->ToScreen(touch.clientX, touch.clientY);
        std::int64_t id = touch.identifier;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: input->Enqueue(InputEvent::TouchDown(id, p)); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: input->Enqueue(InputEvent::TouchMove(id, p)); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: input->Enqueue(InputEvent::TouchUp(id, p)); break;
            default: input->Enqueue(InputEvent::TouchCancel(id, p)); break;
        }
    }
    return EM_TRUE;  // no page scroll, zoom or emulated mouse events
}

int Button(unsigned short button) { return button == 0 ? 0 : button == 2 ? 1 : 2; }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    InputState* input = Input();
    if (!input || !g_platform) return EM_FALSE;
    g_platform->Wake();
    glm::vec2 p = g_platform->ToScreen(event->clientX, event->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: input->Enqueue(InputEvent::MouseDown(p, Button(event->button))); return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP: input->Enqueue(InputEvent::MouseUp(p, Button(event->button))); return EM_FALSE;
        default: input->Enqueue(InputEvent::MouseMove(p)); return EM_FALSE;
    }
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_platform) g_platform->OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (g_platform) g_platform->Wake();
    return EM_FALSE;
}

// clang-format off
// The lost context's objects are gone: its names are dropped from the GL
// layer's tables, so that releasing them later calls nothing on the new one.
EM_JS(void, deflect_gl_forget_objects, (), {
    ['buffers', 'programs', 'framebuffers', 'renderbuffers', 'textures', 'shaders', 'vaos', 'queries', 'samplers',
     'transformFeedbacks', 'syncs'].forEach(function (table) { if (GL[table]) GL[table] = []; });
    GL.stringCache = {};
    GL.stringiCache = {};
});

EM_JS(void, deflect_page_context, (int lost), {
    var hook = lost ? Module.onContextLost : Module.onContextRestored;
    if (hook) hook();
});
// clang-format on

int Layer(void* userData) { return userData ? 1 : 0; }

EM_BOOL HandleContextLost(int, const void*, void* userData) {
    if (g_platform) g_platform->OnContextLost(Layer(userData));
    return EM_TRUE;  // prevents the default: the browser may give the context back
}

EM_BOOL HandleContextRestored(int, const void*, void* userData) {
    if (g_platform) g_platform->OnContextRestored(Layer(userData));
    return EM_TRUE;
}

int MakeContext(const char* canvas, bool overlay) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The scene is opaque; the interface's layer is transparent where there is
    // no interface, its colours premultiplied (as its blending leaves them).
    attributes.alpha = overlay ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = overlay ? EM_TRUE : EM_FALSE;
    // A depth buffer lets the renderer draw straight onto the canvas.
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer draws into its own multisampled target and resolves it onto the
    // canvas by a blit, which WebGL2 refuses into a multisampled canvas.
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    return static_cast<int>(emscripten_webgl_create_context(canvas, &attributes));
}

}  // namespace

WebPlatform::WebPlatform() {
    if (g_platform) throw Error("A WebPlatform already runs; the page has one canvas.");
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
        throw Error("The page has no canvas with the id \"canvas\"; the game draws into it.");

    deflect_interface_canvas();
    context_ = MakeContext(kCanvas, false);
    interfaceContext_ = context_ > 0 ? MakeContext(kInterfaceCanvas, true) : 0;
    if (context_ <= 0 || interfaceContext_ <= 0) {
        const int error = context_ <= 0 ? context_ : interfaceContext_;
        if (context_ > 0) emscripten_webgl_destroy_context(context_);
        throw Error("This browser gives no WebGL2 context (error " + std::to_string(error) +
                    "); the game needs WebGL2.");
    }
    emscripten_webgl_make_context_current(context_);

    g_platform = this;
    // The page's game never ends by itself: without this hold, the runtime
    // (built to exit when main's work is done, as under node) would end the
    // first time the frame callback is paused for a rest or a hidden page.
    EM_ASM({ runtimeKeepalivePush(); });
    mobile_ = deflect_coarse_pointer() != 0;
    Resize();

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibilityChange);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    deflect_page_wake_hook();
    static int interfaceLayer = 1;
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, HandleContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, HandleContextRestored);
    emscripten_set_webglcontextlost_callback(kInterfaceCanvas, &interfaceLayer, EM_TRUE, HandleContextLost);
    emscripten_set_webglcontextrestored_callback(kInterfaceCanvas, &interfaceLayer, EM_TRUE, HandleContextRestored);
    deflect_audio_follow_page();
}

WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
    if (interfaceContext_ > 0) emscripten_webgl_destroy_context(interfaceContext_);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    g_platform = nullptr;
}

float WebPlatform::ScreenDpi() const {
    return static_cast<float>((mobile_ ? 160.0 : 96.0) * pixelRatio_);
}

void WebPlatform::PumpEvents() { Resize(); }

void WebPlatform::Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1.0;
    // A phone's screen of 3 pixels to the CSS pixel and more shows no finer
    // picture than one of 2 to the eye, but costs more than twice the pixels.
    if (mobile_) ratio = std::min(ratio, kMaxPhonePixelRatio);
    glm::ivec2 size(static_cast<int>(w * ratio + 0.5), static_cast<int>(h * ratio + 0.5));
    if (size.x < 1) size.x = 1;
    if (size.y < 1) size.y = 1;
    cssSize_ = {w, h};
    pixelRatio_ = ratio;
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::vec2(size) * sceneScale_ + 0.5f), glm::ivec2(1));
    if (sceneSize != sceneSize_) {
        sceneSize_ = sceneSize;
        emscripten_set_canvas_element_size(kCanvas, sceneSize_.x, sceneSize_.y);
    }
    if (size == size_) return;
    size_ = size;
    emscripten_set_canvas_element_size(kInterfaceCanvas, size_.x, size_.y);
    // The insets change with the page's size and orientation only.
    double insets[4] = {0, 0, 0, 0};
    deflect_safe_area(insets);
    safeArea_ = glm::vec4(insets[0], insets[1], insets[2], insets[3]) * static_cast<float>(ratio);
}

glm::vec2 WebPlatform::ToScreen(double cssX, double cssY) const {
    // The canvas fills the page from its top-left corner.
    double sx = cssSize_.x > 0 ? size_.x / cssSize_.x : pixelRatio_;
    double sy = cssSize_.y > 0 ? size_.y / cssSize_.y : pixelRatio_;
    return {static_cast<float>(cssX * sx), static_cast<float>(size_.y - cssY * sy)};
}

glm::vec2 WebPlatform::ToPage(glm::vec2 screen) const {
    double sx = cssSize_.x > 0 ? size_.x / cssSize_.x : pixelRatio_;
    double sy = cssSize_.y > 0 ? size_.y / cssSize_.y : pixelRatio_;
    return {static_cast<float>(screen.x / sx), static_cast<float>((size_.y - screen.y) / sy)};
}

void WebPlatform::OnVisibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        emscripten_pause_main_loop();
        return;
    }
    // Shown again: frames run (a rest taken before is over), unless the picture is still lost.
    resting_ = false;
    events_ = true;
    if (!contextLost_) emscripten_resume_main_loop();
}

void WebPlatform::SetSceneScale(float scale) {
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (scale == sceneScale_) return;
    sceneScale_ = scale;
    Resize();
}

void WebPlatform::UseSceneContext() const { emscripten_webgl_make_context_current(context_); }

void WebPlatform::UseInterfaceContext() const { emscripten_webgl_make_context_current(interfaceContext_); }

void WebPlatform::OnContextLost(int layer) {
    lostLayers_ |= 1 << layer;
    if (contextLost_) return;
    contextLost_ = true;
    Log::Warning("The browser took the WebGL2 context away; the game waits until it gives it back.");
    emscripten_pause_main_loop();
    deflect_page_context(1);
}

void WebPlatform::OnContextRestored(int layer) {
    lostLayers_ &= ~(1 << layer);
    if (!contextLost_ || lostLayers_ != 0) return;
    contextLost_ = false;
    restored_ = true;
    events_ = true;
    resting_ = false;
    deflect_gl_forget_objects();
    emscripten_webgl_make_context_current(context_);
    Log::Info("The browser gave the WebGL2 context back; the picture is made again.");
    deflect_page_context(0);
    if (!hidden_) emscripten_resume_main_loop();
}

void WebPlatform::Rest() {
    if (resting_ || hidden_) return;
    resting_ = true;
    emscripten_pause_main_loop();
}

void WebPlatform::Wake() {
    events_ = true;
    if (!resting_) return;
    resting_ = false;
    if (!hidden_ && !contextLost_) emscripten_resume_main_loop();
}

bool WebPlatform::SetClipboardText(const std::string& text) {
    // The page's clipboard takes the text in the background and answers
    // later; a page without the API (an insecure origin) refuses at once.
    const int write = ++clipboardWrites_;
    const int started = EM_ASM_INT(
        {
            if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
            var write = $1;
            navigator.clipboard.writeText(UTF8ToString($0))
                .then(function() { _deflect_clipboard_answer(write, 1); },
                      function() { _deflect_clipboard_answer(write, 0); });
            return 1;
        },
        text.c_str(), write);
    clipboard_ = started ? ClipboardWrite::Pending : ClipboardWrite::Refused;
    return started != 0;
}

void WebPlatform::OnClipboardAnswer(int write, bool copied) {
    if (write != clipboardWrites_) return;
    clipboard_ = copied ? ClipboardWrite::Copied : ClipboardWrite::Refused;
    Wake();  // the game shows the answer
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void deflect_platform_wake() {
    if (engine::g_platform) engine::g_platform->Wake();
}

extern "C" EMSCRIPTEN_KEEPALIVE void deflect_clipboard_answer(int write, int copied) {
    if (engine::g_platform) engine::g_platform->OnClipboardAnswer(write, copied != 0);
}
