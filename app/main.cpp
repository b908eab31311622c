// The game executable. See app_options.h for the command line.

#ifndef __EMSCRIPTEN__
#include <SDL_messagebox.h>
#endif

#include <cstdio>
#include <exception>
#include <variant>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/start_trace.h"

// A DataFolderBusyError has a handler and an exit code of its own, so whoever started the program
// can tell a second instance (6) from a failed start (1).
int main(int argc, char** argv) {
    StartTrace::Mark("main");
    std::variant<AppOptions, int> commandLine = ReadCommandLine(argc, argv);
    if (const int* exitCode = std::get_if<int>(&commandLine)) return *exitCode;
    // The reference points into commandLine, which outlives the try block, so the busy handler can
    // still read the options after app is gone.
    const AppOptions& options = std::get<AppOptions>(commandLine);
    try {
        GameApp app(options);
        return app.Run();
    } catch (const DataFolderBusyError& busy) {
        std::fprintf(stderr, "%s\n", busy.what());
#ifndef __EMSCRIPTEN__
        // The message box blocks until someone closes it, so headless and screenshot runs, which
        // may have nobody watching, get just the line on stderr.
        if (!options.headless && options.screenshotFile.empty())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Deflect", busy.what(), nullptr);
#endif
        return GameApp::kExitDataFolderBusy;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n", e.what());
        return 1;
    }
}
