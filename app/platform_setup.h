#pragma once
// PlatformSetup: the half of GameApp that differs between the desktop and the
// browser, a fixed set of functions with one definition per platform. CMake
// compiles exactly one of
//   app/desktop_setup.cpp  an SDL window, the data-folder lock, the SQLite
//                          store, controller rumble, a loop that sleeps while
//                          the window rests;
//   app/web_setup.cpp      the page's canvas, the browser's storage,
//                          vibration, a loop the browser drives and pauses;
// so GameApp itself never asks which platform it runs on. A headless game
// uses the same functions: each says what it does without a window.
//
// GameApp makes its PlatformSetup first and drops it last; the functions are
// called in the order they are declared, from GameApp's constructor, and
// Frame/Idle/Run from its loop. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace engine {
class HapticBackend;
class Platform;
class ScriptedInput;
class SdlPlatform;
class SettingsBackend;
}  // namespace engine
class GameApp;

// The colour of the splash's backdrop (the Loading scene's ScreenCurtain
// backdrop, RGBA 0..1): what the window shows from its first frame until the
// first engine frame draws the curtain itself over it in the same colour.
inline constexpr float kSplashColor[4] = {0.13f, 0.2f, 0.16f, 1.0f};

class PlatformSetup {
public:
    explicit PlatformSetup(GameApp& app);
    ~PlatformSetup();
    PlatformSetup(const PlatformSetup&) = delete;
    PlatformSetup& operator=(const PlatformSetup&) = delete;

    // Takes the data folder for this instance before anything in it is opened
    // (and before the engine exists: it reads the folder from the options);
    // throws DataFolderBusyError when another instance holds it. Does nothing
    // where there is no folder to share (the browser).
    void LockDataFolder();
    // The platform of a game shown to a player (not headless).
    std::unique_ptr<engine::Platform> MakeWindowPlatform();
    // Right after the window exists, before anything is loaded: presents the
    // splash's first picture (the curtain's colour, kSplashColor) so that the
    // player sees the game at once instead of an empty window. Costs one
    // clear and one swap (no program, no texture). Does nothing headless or
    // where the page shows its own loading screen (the browser).
    void ShowSplash();
    // Once the engine and its renderer exist: the platform's hooks on the frame.
    void EngineStarted();
    // The device's haptic feedback, or null for the recording backend (headless).
    std::unique_ptr<engine::HapticBackend> MakeHapticBackend();
    // The player's stored settings on this platform.
    std::unique_ptr<engine::SettingsBackend> OpenSettingsStore();
    // Where the start-up content check keeps its verdicts between runs; empty
    // for none (the check then builds every scene).
    std::filesystem::path KeptVerdictsFile();
    // The verdicts made at build time and shipped with the game (beside the
    // executable, see deflect-verdicts); empty where there are none.
    std::filesystem::path PackagedVerdictsFile();
    // The scripted input of the window, or null where scripts cannot play.
    engine::ScriptedInput* WindowInput();

    // The SDL window, or null (headless, or the browser).
    engine::SdlPlatform* Window() noexcept;
    // One turn of the loop of a game shown to a player (see GameApp::Frame).
    void WindowFrame();
    // True while the loop rests or is paused.
    bool Idle() const;
    // Runs GameApp::Frame until GameApp::Done.
    void Loop();
    // After a fixed-time frame of a screenshot run: writes the film frames asked for.
    void FilmFrame();
    // Replaces the window's high-resolution counter (ticks of GameApp::kTestClockFrequency).
    void SetClock(std::function<std::uint64_t()> ticks);

private:
    struct State;
    GameApp& app_;
    std::unique_ptr<State> state_;
};
