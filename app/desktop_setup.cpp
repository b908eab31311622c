// The desktop's half of GameApp (see platform_setup.h): an SDL window that
// rests when nothing moves, the data-folder lock, the SQLite store, rumble.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/platform_setup.h"
#include "app/replay_player.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/data/assets.h"
#include "engine/data/content_check.h"
#include "engine/haptics/haptic_settings.h"
#include "engine/platform/frame_rest.h"
#include "engine/platform/sdl/sdl_haptic_backend.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/png_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/sqlite_settings_backend.h"

namespace {

// Render stage order of the present decision: after the frame has ended (RenderSystem::kRenderEndFrame).
constexpr int kPresentDecisionOrder = 950;
// How long a resting loop sleeps before it looks at the quit conditions again.
constexpr int kRestWaitMs = 250;

// The pulses' strengths and lengths; the built-in ones when the file cannot be read.
engine::HapticPulses LoadHapticPulses() {
    try {
        return engine::Assets::Load<engine::HapticSettings>(engine::HapticSettings::kPath).pulses;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Haptic pulses use their built-in strengths: ") + e.what());
        return engine::HapticPulses{};
    }
}

}  // namespace

struct PlatformSetup::State {
    // Released last, with the setup: after the store and the queue are closed.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    engine::SdlPlatform* window = nullptr;
    std::function<std::uint64_t()> clock;
    engine::FrameRest rest;
    std::uint64_t lastCounter = 0;  // 0: the clock starts again at the next frame
    bool redrawRequested = true;
    bool pictureChanged = false;
    bool audioPaused = false;
};

PlatformSetup::PlatformSetup(GameApp& app) : app_(app), state_(std::make_unique<State>()) {}
PlatformSetup::~PlatformSetup() = default;

void PlatformSetup::LockDataFolder() {
    std::filesystem::path folder;
    try {
        folder = engine::DataFolder::PathFor(app_.options_.dataDir);  // before the engine exists
    } catch (const engine::Error&) {
        return;  // no folder, no files: the store says so when it opens
    }
    auto lock = std::make_unique<engine::DataFolderLock>(engine::DataFolderLock::Acquire(folder));
    switch (lock->GetStatus()) {
        case engine::DataFolderLock::Status::Held:
            state_->folderLock = std::move(lock);
            return;
        case engine::DataFolderLock::Status::Busy:
            throw DataFolderBusyError(engine::DataFolderLock::kBusyMessage);
        case engine::DataFolderLock::Status::Unavailable:
            engine::Log::Warning("The data folder could not be locked (" + lock->Reason() +
                                 "); another copy of the game started on it could overwrite this one's progress.");
            return;
    }
}

std::unique_ptr<engine::Platform> PlatformSetup::MakeWindowPlatform() {
    const AppOptions& options = app_.options_;
    engine::SdlOptions sdlOptions;
    bool screenshot = !options.screenshotFile.empty();
    if (screenshot) sdlOptions.width = 1080, sdlOptions.height = 1920;
    if (options.size.x > 0) sdlOptions.width = options.size.x, sdlOptions.height = options.size.y;
    sdlOptions.hidden = screenshot;
    sdlOptions.vsync = !screenshot;
    sdlOptions.requireVisibleDisplay = !screenshot;
    auto window = std::make_unique<engine::SdlPlatform>(sdlOptions);
    state_->window = window.get();
    return window;
}

void PlatformSetup::ShowSplash() {
    engine::SdlPlatform* window = state_->window;
    if (!window) return;
    const glm::ivec2 size = window->ScreenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(kSplashColor[0], kSplashColor[1], kSplashColor[2], kSplashColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->Present();
}

void PlatformSetup::EngineStarted() {
    if (!state_->window || !app_.renderer_) return;
    // The picture is swapped onto the window only when it differs from the one shown
    // (or the window lost it), so a settling frame costs no swap.
    app_.engine_->AddHook(engine::FrameHook::Render, kPresentDecisionOrder, "present decision", [this] {
        state_->pictureChanged = app_.renderer_->LastFrameChanged();
        state_->window->SetPresentEnabled(state_->pictureChanged || !app_.options_.screenshotFile.empty());
    });
}

std::unique_ptr<engine::HapticBackend> PlatformSetup::MakeHapticBackend() {
    if (!state_->window) return nullptr;
    return std::make_unique<engine::SdlHapticBackend>(LoadHapticPulses());
}

std::unique_ptr<engine::SettingsBackend> PlatformSetup::OpenSettingsStore() {
    return engine::SqliteSettingsBackend::OpenInDataFolder();
}

std::filesystem::path PlatformSetup::KeptVerdictsFile() {
    try {
        return engine::DataFolder::Path() / "content_verdicts.txt";
    } catch (const std::exception&) {
        return {};  // the check builds every scene
    }
}

std::filesystem::path PlatformSetup::PackagedVerdictsFile() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::filesystem::path file = program.parent_path() / engine::ContentCheck::kPackagedFileName;
    return std::filesystem::exists(file, error) ? file : std::filesystem::path();
}

engine::ScriptedInput* PlatformSetup::WindowInput() {
    return state_->window ? &state_->window->InputSource() : nullptr;
}

engine::SdlPlatform* PlatformSetup::Window() noexcept { return state_->window; }

void PlatformSetup::WindowFrame() {
    State& s = *state_;
    engine::SdlPlatform& window = *s.window;
    window.TakeEvents();
    if (window.TakeRedrawRequest()) s.redrawRequested = true;
    // The autoplayer, a replay and a playing script act between frames, so they keep the loop awake.
    bool events = window.HasPendingEvents() || app_.autoplayer_ || (app_.replayer_ && !app_.replayer_->Done()) ||
                  window.InputSource().IsPlaying();
    const bool paused = window.Paused() && !window.QuitRequested();
    if (paused != s.audioPaused) {
        // The sound (the music above all) holds while the game does.
        s.audioPaused = paused;
        engine::AudioSystem::Current().Backend().SetPaused(paused);
    }
    if (paused) {
        // Nobody sees the game: no simulation and no frames until the window comes back.
        if (events) window.PumpEvents();
        s.lastCounter = 0;
        s.rest.Wake();
        return;
    }
    if (s.rest.Resting() && !events && !s.redrawRequested) {
        s.lastCounter = 0;
        return;
    }
    if (s.redrawRequested) app_.renderer_->Invalidate();
    s.redrawRequested = false;

    std::uint64_t now = s.clock ? s.clock() : SDL_GetPerformanceCounter();
    std::uint64_t frequency = s.clock ? GameApp::kTestClockFrequency : SDL_GetPerformanceFrequency();
    // A long stall is clamped by the engine's fixed-step loop (its maximum delta time).
    double dt = s.lastCounter == 0 ? 1.0 / window.RefreshRate()
                                   : static_cast<double>(now - s.lastCounter) / static_cast<double>(frequency);
    s.lastCounter = now;
    app_.RunEngineFrame(dt);
    s.rest.Note(engine::FrameActivity{engine::EngineHasWork(*app_.engine_), events || window.LastPumpedEvents() > 0,
                                      s.pictureChanged});
}

bool PlatformSetup::Idle() const {
    const State& s = *state_;
    return s.window && app_.options_.screenshotFile.empty() && (s.window->Paused() || s.rest.Resting());
}

void PlatformSetup::Loop() {
    engine::SdlPlatform* window = state_->window;
    double interval = window ? 1.0 / window->RefreshRate() : 0.0;
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t lastFrame = 0;
    while (!app_.Done()) {
        if (Idle()) window->WaitForEvents(kRestWaitMs);
        std::int64_t frames = app_.engineFrames_;
        app_.Frame();
        if (!window || !app_.options_.screenshotFile.empty() || app_.engineFrames_ == frames) continue;
        // Never more frames than the display shows: where the swap does not wait for
        // the display (a frame that presents nothing, some drivers, offscreen), wait
        // out the refresh interval here.
        std::uint64_t now = SDL_GetPerformanceCounter();
        double since = lastFrame == 0 ? interval : static_cast<double>(now - lastFrame) / frequency;
        if (since < interval) SDL_Delay(static_cast<Uint32>((interval - since) * 1000.0));
        lastFrame = SDL_GetPerformanceCounter();
    }
}

void PlatformSetup::FilmFrame() {
    // DEFLECT_FILM_EVERY=N also writes every Nth frame beside the screenshot
    // (shot-0042.png), to look at motion frame by frame.
    static const int every = [] {
        const char* text = std::getenv("DEFLECT_FILM_EVERY");
        return text ? std::max(0, std::atoi(text)) : 0;
    }();
    if (every <= 0 || app_.engineFrames_ % every != 0 || app_.screenshotTaken_) return;
    glm::ivec2 size;
    std::vector<std::uint8_t> pixels = app_.renderer_->ReadFrame(size);
    std::string path = app_.options_.screenshotFile;
    const std::size_t dot = path.rfind('.');
    char frame[16];
    std::snprintf(frame, sizeof frame, "-%04lld", static_cast<long long>(app_.engineFrames_));
    path.insert(dot == std::string::npos ? path.size() : dot, frame);
    engine::WritePng(path, size, pixels);
}

void PlatformSetup::SetClock(std::function<std::uint64_t()> ticks) { state_->clock = std::move(ticks); }
