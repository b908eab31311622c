#pragma once
// RenderScaleGovernor: chooses how finely the 3D scene is drawn from how long
// frames take, so that a phone with a slow GPU and a dense screen keeps its
// frame rate. The interface is always drawn at the screen's full resolution;
// only the scene framebuffer shrinks (and is scaled up when composited).
//
// Steps, finest first: full scale with the multisampling asked for, full
// scale without it, then scale 0.8, 0.65 and 0.5 without it. When the mean
// of the last kWindow frames is slower than `slowSeconds` it steps down, as
// far at once as the frames are too slow (a step's cost is taken as its
// pixels, twice that with multisampling), so a very slow phone is fixed in
// one go. After a long run of frames faster than `fastSeconds` it tries the
// next finer step; the run it waits for starts at kFastFrames and doubles
// each time a finer step proved too slow, so it does not swing back and
// forth. A frame after a pause (longer than kGapSeconds) is not counted.
//
// Plain logic: the browser app feeds it each frame's time and applies the
// step it gives to the GL backend.

#include <array>
#include <cstddef>

namespace engine {

struct RenderScaleStep {
    float scale = 1.0f;
    bool multisample = true;
    friend bool operator==(const RenderScaleStep&, const RenderScaleStep&) = default;
};

class RenderScaleGovernor {
public:
    static constexpr int kWindow = 8;
    static constexpr int kFastFrames = 300;
    static constexpr double kGapSeconds = 1.0;
    static constexpr std::array<RenderScaleStep, 5> kSteps{
        {{1.0f, true}, {1.0f, false}, {0.8f, false}, {0.65f, false}, {0.5f, false}}};

    explicit RenderScaleGovernor(double slowSeconds = 1.0 / 40.0, double fastSeconds = 1.0 / 50.0)
        : slow_(slowSeconds), fast_(fastSeconds) {}

    // Notes one frame's time; true when the step changed (read Step()).
    bool Note(double frameSeconds);
    const RenderScaleStep& Step() const noexcept { return kSteps[step_]; }
    std::size_t StepIndex() const noexcept { return step_; }

private:
    void Restart() noexcept { count_ = 0, sum_ = 0.0, fastRun_ = 0; }

    double slow_, fast_;
    std::size_t step_ = 0;
    std::array<double, kWindow> window_{};
    int count_ = 0;  // frames in the window
    double sum_ = 0.0;
    long fastRun_ = 0;
    long fastNeeded_ = kFastFrames;
    bool triedFiner_ = false;  // the current step was reached by stepping up
};

}  // namespace engine
