#pragma once
// The command line of the game executable.
//   --headless          no window: the headless platform with a fixed frame time
//   --data-dir DIR      where the stored settings and the analytics queue live
//   --script FILE       plays a recorded input script: a regular file
//                       of at most InputScript::kMaxFileBytes
//   --autoplay          plays as a person would, through the real input path
//   --autoplay-mistakes P  the autoplayer drops a block on a wrong free cell
//                       with P percent chance per drop (0 to 100; a less skilled player)
//   --levels N          stops after N finished levels
//   --max-seconds S     headless: stops after S seconds of game time (default 1800)
//   --dev               a development build: the debug level override applies
//   --replay CODE       plays a won level's replay code back (a window, or
//                       headless); progress and analytics are left alone. A
//                       damaged code is refused here
//   --seed N            seeds the shared random source (without it, the
//                       operating system's entropy seeds it at start-up)
//   --sound             headless: plays sound through the audio device too (a window always does)
//   --screenshot FILE   draws --frames frames with the real renderer (fixed frame time, no
//                       window shown), writes the last one to FILE as a PNG and quits
//   --frames N          frames drawn before the picture is taken (default 120)
//   --size WxH          the window's (or headless screen's) size in pixels
// Numbers are plain decimal digits within each option's range (--levels,
// --frames and --max-seconds 1 to 2147483647, --seed 0 to 2^64-1); values are never empty.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    std::string scriptFile;
    bool autoplay = false;
    int autoplayMistakes = 0;  // percent
    int levels = 0;  // 0: no limit
    double maxSeconds = 1800;
    bool dev = false;
    std::optional<std::uint64_t> seed;
    std::string replay;  // the code as given; empty: a normal game
    bool sound = false;
    std::string screenshotFile;
    int frames = 120;
    // Zero: the platform's default.
    glm::ivec2 size{0, 0};
    bool help = false;
    // Not on the command line (tests): the packaged content verdicts to use
    // instead of the ones beside the executable.
    std::string packagedVerdicts;
};

// Throws engine::Error with a message naming the bad argument.
AppOptions ParseAppOptions(const std::vector<std::string>& args);
// The usage line, and --help's text: every option with one line (or two) each.
const char* AppUsage();
const char* AppHelp();

// main()'s command line: the options, or the exit code when the program ends
// here (2 after a bad argument, with the reason and the usage on stderr, and
// the reason passed to `failed` when given; 0 after --help, with the usage and
// AppHelp() on stdout).
std::variant<AppOptions, int> ReadCommandLine(int argc, char** argv, void (*failed)(const char* reason) = nullptr);
