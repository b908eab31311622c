#pragma once
// Autoplayer: plays the game as a person would, through the real input path
// (the platform's scripted input source, headless or windowed): it presses a panel entry, drags to that block's
// preferred snap point and lets go; drags the power slider and lets go; and
// presses the result screen's button. It only ever sends pointer events.
//
// A less skilled player (mistakePercent > 0) drops a block on another free
// cell with that chance per drop, drawn from its own generator seeded by
// `seed`, so a run with the same seed errs the same way.
//
// Call Update() once after every frame; each gesture takes a few frames.

#include <deque>
#include <random>

#include <glm/vec2.hpp>

namespace engine {
class ScriptedInput;
}

class Autoplayer {
public:
    explicit Autoplayer(engine::ScriptedInput& input, int mistakePercent = 0, std::uint64_t seed = 0)
        : input_(input), mistakePercent_(mistakePercent), random_(seed) {}

    void Update();

private:
    enum class Kind { Down, Move, Up, Wait };
    struct Step {
        Kind kind;
        glm::vec2 position;
    };

    void PlanBuilding();
    void PlanPower();
    void PlanResult();
    // A press at `from`, a drag in a few moves to `to`, a release there, and a short pause.
    void PlanDrag(glm::vec2 from, glm::vec2 to);

    engine::ScriptedInput& input_;
    std::deque<Step> steps_;
    int mistakePercent_;
    std::mt19937_64 random_;
};
