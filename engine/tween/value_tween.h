#pragma once
// Value tweens over a getter/setter pair (internal; create them with
// TweenManager::To). The start value is read when the tween first plays.

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/tween_core.h"

namespace engine::detail {

// How a value type blends and how far apart two values are (for speed-based
// durations). Supported: float, glm::vec2/vec3/vec4 (colours are vec4) and glm::quat.
template <class T>
struct TweenValue {
    static constexpr bool kSupported = false;
};

template <>
struct TweenValue<float> {
    static constexpr bool kSupported = true;
    static float Blend(float a, float b, float f) { return a + (b - a) * f; }
    static double Distance(float a, float b) { return std::abs(b - a); }
};

template <glm::length_t N>
struct TweenValue<glm::vec<N, float, glm::defaultp>> {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static constexpr bool kSupported = true;
    static Vec Blend(const Vec& a, const Vec& b, float f) { return a + (b - a) * f; }
    static double Distance(const Vec& a, const Vec& b) { return glm::length(b - a); }
};

// Rotations turn the shortest way; their distance is the angle in degrees.
template <>
struct TweenValue<glm::quat> {
    static constexpr bool kSupported = true;
    static glm::quat Blend(const glm::quat& a, const glm::quat& b, float f) {
        return glm::normalize(glm::slerp(a, b, f));
    }
    static double Distance(const glm::quat& a, const glm::quat& b) {
        const float cosine = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
        return glm::degrees(2.0 * std::acos(static_cast<double>(cosine)));
    }
};

template <class T>
class ValueTweenCore final : public TweenCore {
public:
    ValueTweenCore(std::function<T()> getter, std::function<void(T)> setter, T endValue, float durationOrSpeed)
        : TweenCore(durationOrSpeed), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

private:
    void Startup() override { start_ = getter_(); }
    double Extent() const override { return TweenValue<T>::Distance(start_, end_); }
    void Apply(float easedFraction) override { setter_(TweenValue<T>::Blend(start_, end_, easedFraction)); }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace engine::detail
