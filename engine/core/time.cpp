#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

double Time::CurrentTime() {
    auto& e = Engine::Current();
    return e.inFixedStep_ ? e.fixedTime_ : e.time_;
}
float Time::DeltaTime() {
    auto& e = Engine::Current();
    return static_cast<float>(e.inFixedStep_ ? e.fixedDeltaTime_ : e.deltaTime_);
}
double Time::UnscaledTime() { return Engine::Current().unscaledTime_; }
float Time::UnscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime_); }
double Time::FixedTime() { return Engine::Current().fixedTime_; }
float Time::FixedDeltaTime() { return static_cast<float>(Engine::Current().fixedDeltaTime_); }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) Engine::Current().fixedDeltaTime_ = seconds;
}
float Time::TimeScale() { return Engine::Current().timeScale_; }
void Time::SetTimeScale(float scale) { Engine::Current().timeScale_ = scale < 0 ? 0 : scale; }
float Time::MaximumDeltaTime() { return static_cast<float>(Engine::Current().maximumDeltaTime_); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) Engine::Current().maximumDeltaTime_ = seconds;
}
std::int64_t Time::FrameCount() { return Engine::Current().frameCount_; }
double Time::RealtimeSinceStartup() { return Engine::Current().realtime_; }
bool Time::InFixedTimeStep() { return Engine::Current().inFixedStep_; }

}  // namespace engine
