#include "engine/tween/sequence.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/tween/sequence_core.h"

namespace engine {
namespace {

void CheckJoin(const detail::TweenCore& sequence, float atTime, const detail::TweenCore& child) {
    if (sequence.Started()) throw NotSupportedError("The sequence has started; it cannot take more tweens.");
    if (!(atTime >= 0.0f)) throw NotSupportedError("A tween in a sequence needs a start time of 0 or more.");
    if (child.Started() || child.Killed()) {
        throw NotSupportedError("Only a new tween can join a sequence; this one has already played or was killed.");
    }
    if (child.InSequence()) throw NotSupportedError("This tween is already in a sequence.");
    if (sequence.IsWithin(child)) throw NotSupportedError("A sequence cannot contain itself.");
    if (child.speedBased) {
        throw NotSupportedError("A speed-based tween cannot join a sequence: its duration is known only once it starts.");
    }
    if (std::isinf(child.FullDuration())) {
        throw NotSupportedError("A tween with endless loops cannot join a sequence; give it a number of loops.");
    }
}

}  // namespace

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    auto& sequence = static_cast<detail::SequenceCore&>(Core());
    if (!tween) throw MissingArgumentError("tween", "Sequence::Insert needs a tween; the handle is empty.");
    CheckJoin(sequence, atTime, *tween.core_);
    sequence.Insert(atTime, tween.core_, core_);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    const double end = static_cast<detail::SequenceCore&>(Core()).End();
    return Insert(static_cast<float>(end), tween);
}

}  // namespace engine
