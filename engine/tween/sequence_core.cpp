#include "engine/tween/sequence_core.h"

#include <algorithm>

namespace engine::detail {

void SequenceCore::Insert(double startTime, const std::shared_ptr<TweenCore>& child,
                          const std::shared_ptr<TweenCore>& self) {
    child->JoinSequence(self);
    children_.push_back(Child{startTime, child->FullDuration(), child});
}

double SequenceCore::End() const {
    double end = 0.0;
    for (const Child& child : children_) end = std::max(end, child.start + child.tween->FullDuration());
    return end;
}

bool SequenceCore::IsTargetAlive() const {
    if (!TweenCore::IsTargetAlive()) return false;
    return std::all_of(children_.begin(), children_.end(),
                       [](const Child& child) { return child.tween->IsTargetAlive(); });
}

void SequenceCore::Startup() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child& a, const Child& b) { return a.start < b.start; });
    for (Child& child : children_) child.length = child.tween->FullDuration();
}

void SequenceCore::Apply(float easedFraction) {
    const double time = std::clamp(static_cast<double>(easedFraction), 0.0, 1.0) * Duration();
    const auto moveChild = [time](const Child& child) {
        child.tween->GoTo(std::clamp(time - child.start, 0.0, child.length));
    };
    if (time >= time_) {
        for (const Child& child : children_) {
            if (child.start <= time + kTimeEpsilon && child.start + child.length >= time_ - kTimeEpsilon) {
                moveChild(child);
            }
        }
    } else {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            if (it->start <= time_ + kTimeEpsilon && it->start + it->length >= time - kTimeEpsilon) moveChild(*it);
        }
    }
    time_ = time;
}

}  // namespace engine::detail
