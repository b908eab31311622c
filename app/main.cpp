// The game executable. See app_options.h for the command line.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    try {
        options = ParseAppOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n%s", e.what(), AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    try {
        GameApp app(options);
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n", e.what());
        return 1;
    }
}
