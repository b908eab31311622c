#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/log.h"

namespace engine::detail {

bool TweenCore::IsActive() const {
    if (killed_ || completed_) return false;
    if (!inSequence_) return true;
    const auto sequence = sequence_.lock();
    return sequence && sequence->IsActive();
}

double TweenCore::Duration() const {
    if (started_) return duration_;
    return speedBased ? 0.0 : std::max(ComputeDuration(), 0.0);
}

double TweenCore::FullDuration() const {
    const double duration = Duration();
    if (loops < 0 || std::isinf(duration)) return kForever;
    return duration * std::max(loops, 1);
}

double TweenCore::ComputeDuration() const {
    if (!speedBased) return durationOrSpeed_;
    const double extent = Extent();
    if (!(extent > 0.0)) return 0.0;
    if (!(durationOrSpeed_ > 0.0f)) return kForever;  // a speed of 0 never gets there
    return extent / durationOrSpeed_;
}

int TweenCore::LoopAt(double position) const {
    if (!(duration_ > 0.0) || std::isinf(duration_)) return 0;
    const int loop = static_cast<int>(std::floor((position + kTimeEpsilon) / duration_));
    return loops > 0 ? std::min(loop, loops - 1) : loop;
}

void TweenCore::ApplyAt(double rawFraction) { Apply(EvaluateEase(ease, static_cast<float>(rawFraction))); }

void TweenCore::CloseLoop(int loop) {
    if (loopType == LoopType::Restart) {
        ApplyAt(1.0);
        ApplyAt(0.0);
    } else {
        ApplyAt(IsBackward(loop) ? 0.0 : 1.0);
    }
}

void TweenCore::GoTo(double position) {
    position = std::max(position, 0.0);
    if (started_ && position == position_) return;
    const double previous = position_;
    position_ = position;
    if (!started_) {
        started_ = true;
        Startup();
        duration_ = std::max(ComputeDuration(), 0.0);
    }
    if (position_ >= FullDuration() - kTimeEpsilon) {
        Finish(previous);
        return;
    }
    completed_ = false;
    const int loop = LoopAt(position_);
    const int previousLoop = LoopAt(previous);
    if (loop > previousLoop) CloseLoop(previousLoop);
    const double local =
        duration_ > 0.0 ? std::clamp((position_ - loop * duration_) / duration_, 0.0, 1.0) : 1.0;
    ApplyAt(IsBackward(loop) ? 1.0 - local : local);
}

void TweenCore::Finish(double previous) {
    const int last = std::max(loops, 1) - 1;
    const int previousLoop = LoopAt(previous);
    if (previousLoop < last) CloseLoop(previousLoop);
    ApplyAt(IsBackward(last) ? 0.0 : 1.0);
    if (completed_) return;
    completed_ = true;
    RunOnComplete();
}

void TweenCore::CompleteNow() {
    if (killed_ || completed_) return;
    if (!started_) GoTo(0.0);
    if (completed_) return;
    const double full = FullDuration();
    if (!std::isinf(full)) {
        GoTo(full);
        return;
    }
    ApplyAt(1.0);
    completed_ = true;
    RunOnComplete();
}

void TweenCore::JoinSequence(const std::shared_ptr<TweenCore>& sequence) {
    inSequence_ = true;
    sequence_ = sequence;
}

bool TweenCore::IsWithin(const TweenCore& other) const {
    std::shared_ptr<TweenCore> parent;
    for (const TweenCore* core = this; core; core = parent.get()) {
        if (core == &other) return true;
        parent = core->sequence_.lock();
    }
    return false;
}

void TweenCore::RunOnComplete() {
    if (!onComplete) return;
    const auto callback = onComplete;  // the callback may replace itself
    try {
        callback();
    } catch (...) {
        LogCurrentException("tween OnComplete");
    }
}

}  // namespace engine::detail
