#pragma once
// The state behind a tween handle; internal to the tween module (use Tween,
// Sequence and TweenManager). A core plays on a timeline of Position()
// seconds covering all its loops: GoTo moves it there, applies the target's
// state at that time and runs OnComplete when it first reaches the end.

#include <functional>
#include <limits>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine::detail {

// Times closer than this count as equal, so that a tween of 0.2 s ends on the
// tenth step of 0.02 s even though ten float steps add up to a hair less.
inline constexpr double kTimeEpsilon = 1e-5;
inline constexpr double kForever = std::numeric_limits<double>::infinity();

class TweenCore {
public:
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Options; they take effect when set before the first GoTo (ease and
    // OnComplete at any time).
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    UpdateKind updateKind = UpdateKind::Frame;
    bool speedBased = false;  // the constructor's duration is then a speed
    std::function<bool()> link;  // false once the target is gone
    std::function<void()> onComplete;
    bool paused = false;

    bool Started() const { return started_; }
    bool Completed() const { return completed_; }
    bool Killed() const { return killed_; }
    bool InSequence() const { return inSequence_; }
    // Neither killed nor completed; inside a sequence, while the sequence is active.
    bool IsActive() const;
    // Seconds played over all loops.
    double Position() const { return position_; }
    // One loop's length; for a speed-based tween known once it has started (0 before).
    double Duration() const;
    // Duration() × loops; kForever for endless loops or a speed of 0.
    double FullDuration() const;
    // The target is still there (no link, or the link says so).
    virtual bool IsTargetAlive() const { return !link || link(); }

    // Plays to `position` (clamped at 0), forward or back. The first call reads
    // the start values. Crossing into a later loop first closes the loop left
    // (a restart plays to the end and back to the start, so that a sequence
    // rewinds its children); reaching the end applies the final state and runs
    // OnComplete once (again only after a rewind). Exceptions from the target's
    // setters propagate; an exception from OnComplete is logged.
    void GoTo(double position);
    // Jumps to the end and runs OnComplete, unless already complete or killed.
    // An endless tween ends at the end of a forward loop.
    void CompleteNow();
    void Kill() { killed_ = true; }
    // Hands control to `sequence`; from now on only the sequence moves this core.
    void JoinSequence(const std::shared_ptr<TweenCore>& sequence);
    // Whether `other` is this core or a sequence that this core belongs to, at any depth.
    bool IsWithin(const TweenCore& other) const;

protected:
    // `durationOrSpeed`: seconds per loop, or units per second when speed-based.
    explicit TweenCore(float durationOrSpeed) : durationOrSpeed_(durationOrSpeed) {}

    // Reads the start values from the target. Runs once, at the first GoTo.
    virtual void Startup() = 0;
    // What a speed-based tween covers at its speed (a distance, an angle).
    virtual double Extent() const { return 0.0; }
    // One loop's length, from the options and (once started) the start values.
    virtual double ComputeDuration() const;
    // Puts the target in the state `easedFraction` of the way from start (0) to end (1);
    // an overshooting ease passes values outside [0, 1].
    virtual void Apply(float easedFraction) = 0;

private:
    int LoopAt(double position) const;
    bool IsBackward(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    void ApplyAt(double rawFraction);
    void CloseLoop(int loop);
    void Finish(double previous);
    void RunOnComplete();

    float durationOrSpeed_;
    double duration_ = 0.0;
    double position_ = 0.0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    std::weak_ptr<TweenCore> sequence_;
};

}  // namespace engine::detail
