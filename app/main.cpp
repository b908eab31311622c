// The game executable. See app_options.h for the command line.

#include <cstdio>
#include <exception>
#include <variant>

#include "app/app_options.h"
#include "app/game_app.h"

// Runs the game with the parsed options and returns its exit code, unless the command line already
// settled one; a standard exception ends in code 1 with its reason on stderr.
int main(int argc, char** argv) {
    std::variant<AppOptions, int> commandLine = ReadCommandLine(argc, argv);
    if (const int* exitCode = std::get_if<int>(&commandLine)) return *exitCode;
    const AppOptions& options = std::get<AppOptions>(commandLine);
    try {
        GameApp app(options);
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n", e.what());
        return 1;
    }
}
