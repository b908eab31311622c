#pragma once
// Tween: a handle to a running tween made by a TweenManager. Copies refer to
// the same tween; an empty handle (default-made) is never active, and
// killing, pausing or playing it does nothing. The manager keeps the tween
// alive while it runs, whether or not a handle is kept.
//
// Lifecycle: a new tween waits for its manager's next pass of its update kind,
// then plays until it completes (it is then no longer active) or is killed.
// The options below take effect when set before that first pass (the ease
// and OnComplete at any time), so configure a tween where it is made:
//   manager.To(get, set, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(done);
// A tween inside a sequence is moved by the sequence alone (see Sequence).

#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
}

class Tween {
public:
    Tween() = default;

    // Whether this handle refers to a tween (running or not).
    explicit operator bool() const noexcept { return static_cast<bool>(core_); }

    // Neither completed nor killed. A tween in a sequence is active while the
    // sequence is and it has not completed in the current loop.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // It has reached its end (Kill(true) also completes it).
    bool IsComplete() const;
    // Seconds of one loop; a speed-based tween knows it once it has started (0 before).
    float Duration() const;
    // Seconds played so far, over all loops.
    float Elapsed() const;

    // The curve of the value over each loop; kDefaultEase (OutQuad) unless set.
    Tween& SetEase(Ease ease);
    // `loops` plays (-1: endless; 0 counts as 1), each restarting from the
    // start values or alternating back and forth. A back-and-forth tween with
    // an even count ends where it started.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The pass that advances it: frames (the default) or physics steps.
    Tween& SetUpdate(UpdateKind kind);
    // The duration given at creation becomes a speed in units per second (for
    // rotations, degrees per second): one loop lasts the distance from the
    // start value (the path length for a path) divided by it. A speed of 0
    // never arrives; a distance of 0 completes at once. Not for sequences.
    Tween& SetSpeedBased(bool speedBased = true);
    // A liveness test of the target, asked before every pass: once it answers
    // false, the tween is killed silently (no setter call, no OnComplete).
    Tween& SetLink(std::function<bool()> isTargetAlive);
    // Links the tween to an engine object (a scene object, a component): the
    // tween dies with it, once its destruction has been carried out.
    Tween& SetLink(const Object& target);
    // Runs once when the tween completes (at its end, or through Kill(true)),
    // after the final values are set. An exception escaping it is logged.
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween. With `complete` it first jumps to its end state and
    // runs OnComplete (an endless tween ends at the end of a forward loop);
    // without, it stays where it is and OnComplete never runs. Killing a
    // finished tween does nothing. Raises NotSupportedError for a tween inside
    // a sequence (kill the sequence instead).
    void Kill(bool complete = false);
    // Holds the tween where it is (it stays active) / lets it go on. Raise
    // NotSupportedError for a tween inside a sequence.
    void Pause();
    void Play();

    // The same tween.
    friend bool operator==(const Tween& a, const Tween& b) noexcept { return a.core_ == b.core_; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    detail::TweenCore& Core() const;

    std::shared_ptr<detail::TweenCore> core_;

    friend class TweenManager;
    friend class Sequence;
};

}  // namespace engine
