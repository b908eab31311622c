// The browser build's entry point. On a page the game runs in the browser's
// frame callback; under node (--headless) it runs to the end like the
// desktop executable, with the same command line (see app_options.h).

#include <cstdio>
#include <exception>
#include <variant>

#include <emscripten.h>

#include "app/app_options.h"
#include "app/game_app.h"
#include "game/levels/player_data.h"

namespace {

// clang-format off
EM_JS(void, deflect_page_failed, (const char* message), {
    if (typeof Module !== 'undefined' && Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
});
// clang-format on

// clang-format off
EM_JS(void, deflect_page_first_frame, (), {
    if (typeof Module !== 'undefined' && Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

// clang-format off
EM_JS(void, deflect_page_level_won, (), {
    if (typeof Module !== 'undefined' && Module.onLevelWon) Module.onLevelWon();
});
// clang-format on

// The page hears of the player's first win of the run (the stored level
// rising), once: it then asks the browser to keep the site's storage.
struct PageWatch {
    int startLevel = 0;
    bool told = false;
};

void WatchForWin(PageWatch& watch, bool first) {
    if (watch.told) return;
    const int level = PlayerData::Instance().CurrentLevel();
    if (first) watch.startLevel = level;
    if (level <= watch.startLevel) return;
    watch.told = true;
    deflect_page_level_won();
}

void PageFrame(void* app) {
    static bool first = true;
    static PageWatch watch;
    try {
        static_cast<GameApp*>(app)->Frame();
        if (first) deflect_page_first_frame();
        WatchForWin(watch, first);
        first = false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n", e.what());
        deflect_page_failed(e.what());
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A damaged replay code in the page's address says why on the page.
    std::variant<AppOptions, int> commandLine = ReadCommandLine(argc, argv, deflect_page_failed);
    if (const int* exitCode = std::get_if<int>(&commandLine)) return *exitCode;
    const AppOptions& options = std::get<AppOptions>(commandLine);
    if (options.headless) {
        try {
            GameApp app(options);
            return app.Run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "deflect: %s\n", e.what());
            return 1;
        }
    }
    GameApp* app = nullptr;
    try {
        app = new GameApp(options);  // lives as long as the page
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n", e.what());
        deflect_page_failed(e.what());
        return 1;
    }
    // The browser's frame callback drives the game from here on; main never returns.
    emscripten_set_main_loop_arg(PageFrame, app, 0, true);
    return 0;
}
