#include "engine/render/render_scale_governor.h"

namespace engine {
namespace {

double Cost(const RenderScaleStep& step) { return step.scale * step.scale * (step.multisample ? 2.0 : 1.0); }

}  // namespace

bool RenderScaleGovernor::Note(double frameSeconds) {
    if (!(frameSeconds > 0.0) || frameSeconds > kGapSeconds) {
        Restart();
        return false;
    }
    sum_ += frameSeconds - (count_ == kWindow ? window_[0] : 0.0);
    for (int i = (count_ == kWindow ? 1 : kWindow); i < kWindow; ++i) window_[i - 1] = window_[i];
    if (count_ < kWindow) window_[count_++] = frameSeconds;
    else window_[kWindow - 1] = frameSeconds;
    fastRun_ = frameSeconds < fast_ ? fastRun_ + 1 : 0;

    const double mean = sum_ / count_;
    if (count_ == kWindow && mean > slow_ && step_ + 1 < kSteps.size()) {
        // A finer step that was just tried and is too slow: wait twice as long before the next try.
        if (triedFiner_) fastNeeded_ *= 2;
        triedFiner_ = false;
        const double wanted = Cost(kSteps[step_]) * slow_ / mean;
        std::size_t next = step_ + 1;
        while (next + 1 < kSteps.size() && Cost(kSteps[next]) > wanted) ++next;
        step_ = next;
        Restart();
        return true;
    }
    if (fastRun_ >= fastNeeded_ && step_ > 0) {
        --step_;
        triedFiner_ = true;
        Restart();
        return true;
    }
    return false;
}

}  // namespace engine
