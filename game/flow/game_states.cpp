#include "game/flow/game_states.h"

std::string ToString(GameStates state) {
    switch (state) {
        case GameStates::AnyState: return "AnyState";
        case GameStates::Loading: return "Loading";
        case GameStates::Building: return "Building";
        case GameStates::PowerSelect: return "PowerSelect";
        case GameStates::Game: return "Game";
        case GameStates::Finish: return "Finish";
    }
    return std::to_string(static_cast<int>(state));
}

std::string ToString(GameTriggers trigger) {
    switch (trigger) {
        case GameTriggers::Loaded: return "Loaded";
        case GameTriggers::Built: return "Built";
        case GameTriggers::LaunchBall: return "LaunchBall";
        case GameTriggers::Win: return "Win";
        case GameTriggers::Lose: return "Lose";
    }
    return std::to_string(static_cast<int>(trigger));
}
