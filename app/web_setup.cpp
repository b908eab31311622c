// The browser's half of GameApp (see platform_setup.h): the page's canvas,
// whose frames the browser drives and pauses, the browser's storage, vibration.

#include <emscripten.h>

#include "app/game_app.h"
#include "app/platform_setup.h"
#include "app/replay_player.h"
#include "engine/haptics/vibration_haptic_backend.h"
#include "engine/platform/frame_rest.h"
#include "engine/platform/web/web_layered_backend.h"
#include "engine/platform/web/web_platform.h"
#include "engine/render/render_scale_governor.h"
#include "engine/render/render_system.h"
#include "engine/storage/browser_settings_backend.h"

namespace {
constexpr double kFirstFrameTime = 1.0 / 60.0;
}  // namespace

struct PlatformSetup::State {
    engine::WebPlatform* page = nullptr;
    engine::WebLayeredBackend* layers = nullptr;  // the scene's canvas and the interface's
    engine::FrameRest rest;
    engine::RenderScaleGovernor sceneScale;  // the scene's resolution follows the frame time
    std::uint64_t lastCounter = 0;           // 0: the clock starts again at the next frame
};

PlatformSetup::PlatformSetup(GameApp& app) : app_(app), state_(std::make_unique<State>()) {}
PlatformSetup::~PlatformSetup() = default;

// The page keeps what it stores in the browser's storage: no folder to lock.
void PlatformSetup::LockDataFolder() {}

std::unique_ptr<engine::Platform> PlatformSetup::MakeWindowPlatform() {
    auto page = std::make_unique<engine::WebPlatform>();
    state_->page = page.get();
    return page;
}

// The page shows its own loading screen until the module's first frame.
void PlatformSetup::ShowSplash() {}

namespace {
// The page draws into two canvases: the scene at its own scale, the interface at full size over it.
std::unique_ptr<engine::WebLayeredBackend> MakeLayers(engine::WebPlatform& page, engine::RenderScaleStep step,
                                                      engine::WebLayeredBackend*& out) {
    auto layers = std::make_unique<engine::WebLayeredBackend>(page);
    out = layers.get();
    layers->SetSceneScale(step.scale, step.multisample);
    return layers;
}
}  // namespace

void PlatformSetup::EngineStarted() {
    State& s = *state_;
    if (!s.page) return;
    auto layers = MakeLayers(*s.page, s.sceneScale.Step(), s.layers);
    app_.renderer_ = &layers->Scene();
    engine::RenderSystem::Current().SetBackend(std::move(layers));
}

std::unique_ptr<engine::HapticBackend> PlatformSetup::MakeHapticBackend() {
    if (!state_->page) return nullptr;
    return std::make_unique<engine::VibrationHapticBackend>();
}

std::unique_ptr<engine::SettingsBackend> PlatformSetup::OpenSettingsStore() {
    return engine::BrowserSettingsBackend::Open();
}

// The page's files are in memory: no verdict outlives the page.
std::filesystem::path PlatformSetup::KeptVerdictsFile() { return {}; }

// The page packs no verdicts (yet): every start checks every scene.
std::filesystem::path PlatformSetup::PackagedVerdictsFile() { return {}; }

engine::ScriptedInput* PlatformSetup::WindowInput() { return nullptr; }

engine::SdlPlatform* PlatformSetup::Window() noexcept { return nullptr; }

void PlatformSetup::WindowFrame() {
    // The browser calls Frame once per animation frame and pauses it while the
    // page is hidden; once the game has settled the page rests (no frame
    // callback) until input, a resize or the page being shown wakes it.
    State& s = *state_;
    engine::WebPlatform& web = *s.page;
    if (web.TakeContextRestored()) {
        // Every GL resource of the lost context is made again by a new backend
        // (programs, framebuffers; meshes and textures as they are drawn), and
        // the render textures are drawn again (the build panel's previews).
        auto layers = MakeLayers(web, s.sceneScale.Step(), s.layers);
        app_.renderer_ = &layers->Scene();
        engine::RenderSystem::Current().SetBackend(std::move(layers));
    }
    bool events = web.TakeEvents() || app_.autoplayer_ || (app_.replayer_ && !app_.replayer_->Done());
    auto now = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    const double dt = s.lastCounter == 0 ? kFirstFrameTime : static_cast<double>(now - s.lastCounter) / 1e6;
    // A slow phone draws the scene coarser (the interface stays sharp); a fast one finer again.
    if (s.lastCounter != 0 && s.sceneScale.Note(dt))
        s.layers->SetSceneScale(s.sceneScale.Step().scale, s.sceneScale.Step().multisample);
    app_.RunEngineFrame(dt);
    s.lastCounter = now;
    s.rest.Note(engine::FrameActivity{engine::EngineHasWork(*app_.engine_), events, s.layers->LastFrameChanged()});
    if (s.rest.Resting()) {
        s.rest.Wake();
        s.lastCounter = 0;
        web.Rest();
    }
}

// The browser pauses the frames itself; the page never waits in a loop.
bool PlatformSetup::Idle() const { return false; }

void PlatformSetup::Loop() {
    while (!app_.Done()) app_.Frame();
}

void PlatformSetup::FilmFrame() {}

// The page's frames are timed by the browser's clock.
void PlatformSetup::SetClock(std::function<std::uint64_t()>) {}
