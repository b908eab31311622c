#pragma once
// Sequence: a tween made of child tweens placed on one timeline. The
// sequence's length is where its last child ends; its timeline is linear
// unless it is given an ease. Children are moved only by the sequence: as
// the timeline passes a child's start, the child reads its start values
// and plays; the child's own ease and loops apply within its slot.
//
// Loops of a sequence: a restarting loop rewinds every child to the state
// it started from (in reverse order of start, so where children share a
// target the state at the start of the first loop comes back) and plays
// again; a back-and-forth loop plays the timeline backwards.
//
// Build a sequence completely before its first pass; it cannot change after.

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Places `tween` to start `atTime` seconds into the sequence. The tween
    // must be new: not started, not killed, in no sequence, neither
    // speed-based nor endless (its length must be known). Raises
    // MissingArgumentError for an empty handle, NotSupportedError otherwise
    // (with the reason), and NullReferenceError on an empty sequence handle.
    Sequence& Insert(float atTime, const Tween& tween);
    // Inserts `tween` at the current end of the sequence.
    Sequence& Append(const Tween& tween);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    friend class TweenManager;
};

}  // namespace engine
