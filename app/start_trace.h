#pragma once
// StartTrace: marks of the game's start-up, for measuring where its first
// frames go. With DEFLECT_START_TRACE set in the environment, each mark
// prints one line to stderr,
//   start-trace PHASE unix_ms=N.NNN mono=S.SSSSSS
// (wall-clock milliseconds, comparable with a launcher's clock, and the
// monotonic clock's seconds, which perf record -k mono stamps its samples
// with, so that a profile can be cut at the marks); without it a
// mark costs one cached test. Main thread only.

namespace StartTrace {

// True when the environment asks for the marks.
bool Enabled() noexcept;
// Prints the mark `phase` (a short word, no spaces) when enabled.
void Mark(const char* phase) noexcept;

}  // namespace StartTrace
