#pragma once
// InputScript: timed pointer events written as text, for headless runs and
// whole-game tests. One event per line; '#' starts a comment; blank lines are
// skipped:
//
//   # time   action  x     y     [touch id]
//   0f       down    540   400
//   36f      move    560   400
//   0.75s    up      560   400
//   1s       down    100   100   1
//
// time    when the event is due, counted from the frame in which the script
//         starts: "<n>f" frames later (0f is that first frame) or "<t>s"
//         seconds of frame time later.
// action  down, move, up or cancel.
// x y     screen pixels from the bottom-left corner.
// touch id (optional) makes it a touch with that id; without it the event is
//         the pointer's: touch 0 on touch screens, the primary mouse button
//         elsewhere (cancel is then a release).
// Lines are delivered in the order written: a line waits until its time has
// come and every line before it has been delivered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class ScriptAction { Down, Move, Up, Cancel };

struct InputScriptLine {
    enum class Unit { Frames, Seconds };
    Unit unit = Unit::Frames;
    double at = 0;  // frames or seconds after the start
    ScriptAction action = ScriptAction::Down;
    glm::vec2 position{0.0f};
    std::optional<int> touchId;
    int lineNumber = 0;  // in the source text
};

class InputScript {
public:
    InputScript() = default;
    explicit InputScript(std::vector<InputScriptLine> lines) : lines_(std::move(lines)) {}

    // Parses script text. A bad line raises engine::Error
    // "<sourceName> line <n>: <reason>" and nothing of the text is kept.
    static InputScript Parse(std::string_view text, std::string_view sourceName = "input script");
    // The largest script file Load reads (a recorded hour of play is far smaller).
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    // Reads and parses a file. It must be a regular file (not a folder, a
    // device or a pipe) of at most kMaxFileBytes; otherwise, or when it cannot
    // be read, raises engine::Error naming the path and the reason.
    static InputScript Load(const std::string& path);

    const std::vector<InputScriptLine>& Lines() const noexcept { return lines_; }
    bool Empty() const noexcept { return lines_.empty(); }

private:
    std::vector<InputScriptLine> lines_;
};

}  // namespace engine
