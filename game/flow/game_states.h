#pragma once
// The game's phases and the triggers that move between them.

#include <string>

enum class GameStates { AnyState = 0, Loading = 1, Building = 2, PowerSelect = 3, Game = 4, Finish = 5 };
enum class GameTriggers { Loaded = 0, Built = 1, LaunchBall = 2, Win = 3, Lose = 4 };

// The member's name ("Loading", "Win"), as log lines show it.
std::string ToString(GameStates state);
std::string ToString(GameTriggers trigger);
