#include "engine/input/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>

#include "engine/base/errors.h"

namespace engine {
namespace {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    for (std::size_t at = 0; at < line.size();) {
        while (at < line.size() && space(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !space(line[at])) ++at;
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

// A whole word as a finite number, or nothing.
std::optional<double> ParseNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

class LineParser {
public:
    LineParser(std::string_view source, int lineNumber) : source_(source), lineNumber_(lineNumber) {}

    InputScriptLine Parse(const std::vector<std::string>& words) const {
        if (words.size() != 4 && words.size() != 5)
            Fail("expected '<time> <action> <x> <y> [touch id]', found " + std::to_string(words.size()) + " words");
        InputScriptLine line;
        line.lineNumber = lineNumber_;
        ParseTime(words[0], line);
        line.action = ParseAction(words[1]);
        line.position = {Coordinate(words[2]), Coordinate(words[3])};
        if (words.size() == 5) line.touchId = TouchId(words[4]);
        return line;
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw Error(std::string(source_) + " line " + std::to_string(lineNumber_) + ": " + reason);
    }

    void ParseTime(const std::string& word, InputScriptLine& line) const {
        char unit = word.empty() ? '\0' : word.back();
        auto value = ParseNumber(word.substr(0, word.empty() ? 0 : word.size() - 1));
        bool ok = value && *value >= 0 && (unit == 'f' || unit == 's');
        if (ok && unit == 'f') ok = std::floor(*value) == *value;
        if (!ok) Fail("bad time '" + word + "'; write whole frames as 12f or seconds as 0.5s");
        line.unit = unit == 'f' ? InputScriptLine::Unit::Frames : InputScriptLine::Unit::Seconds;
        line.at = *value;
    }

    ScriptAction ParseAction(const std::string& word) const {
        if (word == "down") return ScriptAction::Down;
        if (word == "move") return ScriptAction::Move;
        if (word == "up") return ScriptAction::Up;
        if (word == "cancel") return ScriptAction::Cancel;
        Fail("unknown action '" + word + "'; use down, move, up or cancel");
    }

    float Coordinate(const std::string& word) const {
        auto value = ParseNumber(word);
        if (!value) Fail("bad coordinate '" + word + "'; write pixels as numbers");
        return static_cast<float>(*value);
    }

    int TouchId(const std::string& word) const {
        auto value = ParseNumber(word);
        if (!value || std::floor(*value) != *value || *value < 0 || *value > 1e6)
            Fail("bad touch id '" + word + "'; write a whole number from 0");
        return static_cast<int>(*value);
    }

    std::string_view source_;
    int lineNumber_;
};

Error TooLarge(const std::string& path) {
    return Error("Cannot read input script '" + path + "': it is larger than " +
                 std::to_string(InputScript::kMaxFileBytes) + " bytes.");
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    std::vector<InputScriptLine> lines;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        auto words = SplitWords(raw);
        if (words.empty()) continue;
        lines.push_back(LineParser(sourceName, lineNumber).Parse(words));
    }
    return InputScript(std::move(lines));
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw Error("Cannot read input script '" + path + "': there is no such file.");
    if (!std::filesystem::is_regular_file(status))
        throw Error("Cannot read input script '" + path + "': it is not a regular file.");
    auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes) throw TooLarge(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw Error("Cannot read input script '" + path + "'.");
    // Read in pieces and stop one byte past the limit: a file that grows while it is read is refused too.
    std::string text;
    char piece[64 * 1024];
    for (std::size_t got; text.size() <= kMaxFileBytes && (got = std::fread(piece, 1, sizeof piece, file)) > 0;)
        text.append(piece, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw Error("Cannot read input script '" + path + "'.");
    if (text.size() > kMaxFileBytes) throw TooLarge(path);
    return Parse(text, path);
}

}  // namespace engine
