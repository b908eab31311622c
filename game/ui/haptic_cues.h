#pragma once
// HapticCues: the game's haptic vocabulary in one place, so every touch and
// outcome feels the same wherever it is played from:
//   Drop, PickUp  a light tap (a block lands on a cell, or leaves it)
//   BlockHit      a medium knock (the blocks' own pulse, set on their templates)
//   Win           three rising taps: light, light, success
//   Lose          a heavy knock, then a soft one, slower
// Every pulse goes through engine::Haptics, so the VIBRATION switch (and
// haptics being off) silences all of them. `owner` owns the pattern's later
// pulses: they are dropped when it is destroyed. Nothing is thrown: a failing
// device is logged as an error and the game goes on.

#include "engine/core/component.h"

enum class HapticCue { Drop, PickUp, BlockHit, Win, Lose };

namespace HapticCues {

void Play(HapticCue cue, engine::Component& owner);

}  // namespace HapticCues
