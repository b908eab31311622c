#include "engine/core/random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;

    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }

    void Seed(std::uint64_t seed) {
        state = 0;
        inc = (seed << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Source() {
    static Pcg32 source;
    return source;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Source().Seed(seed); }

std::uint64_t Random::OsSeed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32u) ^ device();
    } catch (...) {
        // No entropy device: the clock still differs from one install to the next.
        return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

std::uint32_t Random::NextUInt() { return Source().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t draw;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
