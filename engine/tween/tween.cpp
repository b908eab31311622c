#include "engine/tween/tween.h"

#include "engine/base/errors.h"
#include "engine/core/object.h"
#include "engine/tween/tween_core.h"

namespace engine {
namespace {

void RequireOwnControl(const detail::TweenCore& core) {
    if (core.InSequence()) {
        throw NotSupportedError("This tween plays inside a sequence; kill, pause or play the sequence instead.");
    }
}

}  // namespace

detail::TweenCore& Tween::Core() const {
    if (!core_) throw NullReferenceError("The tween handle is empty; make the tween with a TweenManager first.");
    return *core_;
}

bool Tween::IsActive() const { return core_ && core_->IsActive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->Completed(); }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->Duration()) : 0.0f; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->Position()) : 0.0f; }

Tween& Tween::SetEase(Ease ease) {
    Core().ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto& core = Core();
    core.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core.loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(UpdateKind kind) {
    Core().updateKind = kind;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    Core().speedBased = speedBased;
    return *this;
}

Tween& Tween::SetLink(std::function<bool()> isTargetAlive) {
    Core().link = std::move(isTargetAlive);
    return *this;
}

Tween& Tween::SetLink(const Object& target) {
    const ObjectId id = target.Id();
    return SetLink([id] { return Object::IsAlive(id); });
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    Core().onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->Killed()) return;
    RequireOwnControl(*core_);
    if (complete && core_->IsTargetAlive()) core_->CompleteNow();
    core_->Kill();
}

void Tween::Pause() {
    if (!core_) return;
    RequireOwnControl(*core_);
    core_->paused = true;
}

void Tween::Play() {
    if (!core_) return;
    RequireOwnControl(*core_);
    core_->paused = false;
}

}  // namespace engine
