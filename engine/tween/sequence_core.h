#pragma once
// A sequence: child tweens placed on one timeline (internal; see Sequence).
// Playing the timeline forward moves each child that it passes over, in start
// order; playing it back moves them in reverse order, down to their start
// state. So a restarting loop rewinds every child to the state it started
// from, and where children share a target the earliest child's start wins.

#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    // A sequence's timeline is linear unless it is given an ease.
    SequenceCore() : TweenCore(0.0f) { ease = Ease::Linear; }

    // Places `child` to start `startTime` seconds into the timeline and takes
    // it over. `self` is this sequence. The caller has checked the child.
    void Insert(double startTime, const std::shared_ptr<TweenCore>& child, const std::shared_ptr<TweenCore>& self);
    // Where the last child ends: the sequence's length before it has started.
    double End() const;
    // The sequence's link says yes, and so do all its children's.
    bool IsTargetAlive() const override;

private:
    struct Child {
        double start;
        double length;  // the child's full duration, fixed when the sequence starts
        std::shared_ptr<TweenCore> tween;
    };

    void Startup() override;
    double ComputeDuration() const override { return End(); }
    void Apply(float easedFraction) override;

    std::vector<Child> children_;
    double time_ = 0.0;  // the timeline time last applied
};

}  // namespace engine::detail
