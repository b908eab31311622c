#include "app/app_options.h"

#include <charconv>
#include <limits>

#include "engine/base/errors.h"

namespace {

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
    if (text.empty() || stop != end || error != std::errc() || value < min || value > max)
        throw engine::Error("The option " + option + " takes a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", not '" + text + "'.");
    return value;
}

constexpr std::uint64_t kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

}  // namespace

const char* AppUsage() {
    return "usage: deflect [--headless] [--data-dir DIR] [--script FILE] [--autoplay] [--levels N]\n"
           "               [--max-seconds S] [--dev] [--seed N] [--sound]\n";
}

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--data-dir") o.dataDir = Value(args, i);
        else if (a == "--script") o.scriptFile = Value(args, i);
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--levels") o.levels = static_cast<int>(Number(a, Value(args, i), 1, kIntMax));
        else if (a == "--max-seconds") o.maxSeconds = static_cast<double>(Number(a, Value(args, i), 1, kIntMax));
        else if (a == "--dev") o.dev = true;
        else if (a == "--seed") o.seed = Number(a, Value(args, i), 0, std::numeric_limits<std::uint64_t>::max());
        else if (a == "--sound") o.sound = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else throw engine::Error("Unknown argument '" + a + "'; see --help.");
    }
    if ((o.autoplay || !o.scriptFile.empty()) && !o.headless)
        throw engine::Error("--autoplay and --script drive the headless game; add --headless.");
    return o;
}
