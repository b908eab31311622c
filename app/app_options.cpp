/*
 * Turns the program's arguments into one AppOptions value or an exit code. ReadCommandLine drops
 * the program's name and hands the rest to ParseAppOptions, which walks them from left to right
 * with one shared index: Value moves that index on to an option's value, and Number and Size check
 * the text. A refusal is a thrown exception, which ReadCommandLine prints and turns into exit code
 * 2. The rules between options run after the walk, so they hold in whatever order the arguments
 * come.
 */
#include "app/app_options.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <limits>

#include "engine/base/errors.h"
#include "game/flow/replay_code.h"

namespace {

// Moves the caller's i on to the value it returns, so the loop in ParseAppOptions goes on after
// the value instead of reading it as an option. When the value is empty i has already moved, which
// is why that message takes the option's name from i - 1.
std::string Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw engine::Error("The option " + args[i] + " needs a value; see --help.");
    const std::string& value = args[++i];
    if (value.empty()) throw engine::Error("The option " + args[i - 1] + " needs a value that is not empty; see --help.");
    return value;
}

// A decimal whole number in [min, max], written with digits only: no sign, no
// spaces, nothing after it. Anything else is refused, never wrapped or clamped.
std::uint64_t Number(const std::string& option, const std::string& text, std::uint64_t min, std::uint64_t max) {
    std::uint64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, value, 10);
    // from_chars stops at the first character that is not a digit, so "12x" leaves stop before
    // end. A number above 2^64-1 sets error but leaves value at 0, which --seed allows, so the
    // range test alone would let it through.
    if (text.empty() || stop != end || error != std::errc() || value < min || value > max)
        throw engine::Error("The option " + option + " takes a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", not '" + text + "'.");
    return value;
}

// The upper bound for options kept in an int, so that the casts in ParseAppOptions cannot change
// the number.
constexpr std::uint64_t kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());


// Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "1080x1920x2" is refused because
// its second part is "1920x2".
glm::ivec2 Size(const std::string& option, const std::string& text) {
    auto x = text.find('x');
    // Returns 0 for a bad part, which no good part can give since the smallest is 16. strtol
    // accepts a sign, so the first character is tested apart; a number too large for long comes
    // back as the largest long and fails the range.
    auto dimension = [&](const std::string& part) {
        char* end = nullptr;
        long value = std::strtol(part.c_str(), &end, 10);
        bool ok = !part.empty() && *end == '\0' && value >= 16 && value <= 8192 && part[0] != '+' && part[0] != '-';
        return ok ? static_cast<int>(value) : 0;
    };
    glm::ivec2 size(0);
    if (x != std::string::npos) size = {dimension(text.substr(0, x)), dimension(text.substr(x + 1))};
    if (size.x == 0 || size.y == 0)
        throw engine::Error("The option " + option + " takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '" +
                            text + "'.");
    return size;
}

}  // namespace

const char* AppUsage() {
    return "usage: deflect [--headless] [--data-dir DIR] [--script FILE] [--autoplay] [--levels N]\n"
           "               [--autoplay-mistakes P] [--max-seconds S] [--dev] [--seed N] [--sound] [--size WxH]\n"
           "               [--screenshot FILE.png [--frames N]] [--replay CODE]\n";
}

// Kept by hand apart from the parser: a new option needs its branch in ParseAppOptions and its
// text here and in AppUsage. The defaults 1800 and 120 repeat those in AppOptions.
const char* AppHelp() {
    return "Deflect, a 3D puzzle game: drag the blocks onto the board, pick a power and let the ball roll.\n"
           "\n"
           "  --headless         no window: a virtual 1080 x 1920 screen and a fixed frame time;\n"
           "                     nobody plays unless --autoplay, --script or --replay does\n"
           "  --autoplay         plays as a person would, through the same input a finger gives\n"
           "  --autoplay-mistakes P  the autoplayer drops a block on a wrong free cell with P percent\n"
           "                     chance (0 to 100): a less skilled player\n"
           "  --script FILE      plays a recorded input script (format: engine/input/input_script.h)\n"
           "  --levels N         stops after N finished levels\n"
           "  --data-dir DIR     where the stored settings and the analytics queue live (or DEFLECT_DATA_DIR)\n"
           "  --max-seconds S    headless: stops after S seconds of game time (default 1800)\n"
           "  --seed N           seeds the shared random source (default: a seed from the operating system)\n"
           "  --sound            headless: plays sound through the audio device too (a window always does)\n"
           "  --dev              a development run: the debug level override applies\n"
           "  --replay CODE      plays back the replay code a win shows; progress and analytics are left\n"
           "                     alone; headless it exits 0 when the replay wins, 5 when it loses\n"
           "  --size WxH         the window's (or the headless screen's) size in pixels\n"
           "  --screenshot FILE  draws --frames frames with the real renderer, writes the last as a PNG, quits\n"
           "  --frames N         frames drawn before the --screenshot is taken (default 120)\n"
           "  --help, -h         prints this and exits\n"
           "\n"
           "Exit codes: 0 done, 1 a failure, 2 a bad command line, 3 stopped by --max-seconds before\n"
           "--levels or a replay finished, 4 broken game files, 5 a replay that loses.\n";
}

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    // The default of 120 frames cannot be told from a given "--frames 120", so the option's
    // presence is noted separately.
    bool framesGiven = false;
    // A repeated option overwrites its earlier value. --help does not end the walk, so a bad
    // argument after it still throws.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the option before Value moves i, so a still names the option in the messages of
        // Number and Size.
        const std::string& a = args[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--data-dir") o.dataDir = Value(args, i);
        else if (a == "--script") o.scriptFile = Value(args, i);
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-mistakes") o.autoplayMistakes = static_cast<int>(Number(a, Value(args, i), 0, 100));
        else if (a == "--levels") o.levels = static_cast<int>(Number(a, Value(args, i), 1, kIntMax));
        else if (a == "--max-seconds") o.maxSeconds = static_cast<double>(Number(a, Value(args, i), 1, kIntMax));
        else if (a == "--dev") o.dev = true;
        else if (a == "--seed") o.seed = Number(a, Value(args, i), 0, std::numeric_limits<std::uint64_t>::max());
        else if (a == "--sound") o.sound = true;
        else if (a == "--screenshot") o.screenshotFile = Value(args, i);
        else if (a == "--frames") {
            o.frames = static_cast<int>(Number(a, Value(args, i), 1, kIntMax));
            framesGiven = true;
        } else if (a == "--size") o.size = Size(a, Value(args, i));
        else if (a == "--replay") {
            o.replay = Value(args, i);
            ReplayCode::Parse(o.replay);  // a damaged code stops here, with its reason
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else throw engine::Error("Unknown argument '" + a + "'; see --help.");
    }
    // Value refuses empty text, so an empty string in these checks means that the option was not
    // given.
    if (!o.screenshotFile.empty() && o.headless)
        throw engine::Error("--screenshot draws with the real renderer; leave out --headless.");
    if (framesGiven && o.screenshotFile.empty()) throw engine::Error("--frames counts the frames before a --screenshot; add one.");
    if (!o.replay.empty() && (o.autoplay || !o.scriptFile.empty()))
        throw engine::Error("--replay plays its code on its own; leave out --autoplay and --script.");
    return o;
}

std::variant<AppOptions, int> ReadCommandLine(int argc, char** argv, void (*failed)(const char* reason)) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    try {
        options = ParseAppOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect: %s\n%s", e.what(), AppUsage());
        // The text belongs to the exception and ends with this handler, so the callback must copy
        // it if it keeps it.
        if (failed) failed(e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(AppUsage(), stdout);
        std::fputs("\n", stdout);
        std::fputs(AppHelp(), stdout);
        return 0;
    }
    return options;
}
