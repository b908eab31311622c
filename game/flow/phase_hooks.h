#pragma once
// The hooks the game root hangs on its phases, and the play record they share:
//   level-start action   entry of Loading: camera height, find the ball, report
//                         the level start, count the start
//   snap-point consumer  exit data of Loading: keep the snap points
//   hide-build-panel     exit of Building and entry of Game
//   finish producer      entering Finish: result screen, progress, finish report
// Beside them the play's BoardKeeper restores an unfinished board when the
// snap points are handed over and forgets it when the play finishes.

#include <memory>

#include "game/flow/board_keeper.h"
#include "game/flow/game_states.h"
#include "statemachine/state_data.h"
#include "statemachine/transition.h"

class GameRoot;

class PhaseHooks {
public:
    using Transition = Orvane::StateMachine::ITransition<GameStates, GameTriggers>;

    // Starts the play record: the stored level count, the stored level, the start time, in that order.
    explicit PhaseHooks(GameRoot& root);

    void LevelStart();
    void SnapPointConsumer(Transition& transition);
    void HideBuildPanel();
    std::shared_ptr<Orvane::StateMachine::EnterDataBase> FinishProducer(Transition& transition);

    void SetEndTime(double seconds) { endTime_ = seconds; }
    // The finish event's "time": end minus start, rounded up to whole seconds.
    int PlayTimeSeconds() const;

private:
    GameRoot& root_;
    BoardKeeper board_;
    int levelCount_;
    int level_;
    double startTime_;
    double endTime_ = 0;
};
