#pragma once
// LevelCheck: the board model's verdict on a level before the game loads it
// (see Puzzle::ReadLevel: board faults make a level unplayable although its
// files load).
//
// A verdict is kept for the run, with the stamp of every file the reader
// read, and given again while none of those files changed, so replaying a
// level or coming back to it costs no reading. An edited file is read again;
// a level whose files could not all be read is never kept.
//
// Main thread only.

#include <string>

class LevelCheck {
public:
    // The board faults of the level scene at `scenePath` as one message
    // ("<name>: <fault>; <fault>"), or "" when it has none. A file that cannot
    // be read or names a missing prefab is no board fault: its scene load
    // reports it.
    static std::string BoardFaults(const std::string& scenePath, int exitLimit, const std::string& name);
    // Forgets every kept verdict.
    static void Clear();
};
