#pragma once
// The engine's shared random source: one seedable generator for the whole
// game (a PCG32 stream), so that a seed reproduces a play on every platform.
// Main thread only.

#include <cstdint>

namespace engine {

class Random {
public:
    // Reseeds the shared source.
    static void InitState(std::uint64_t seed);
    // 64 bits from the operating system's entropy source, for seeding a run
    // that was given no seed (so that two installs make different choices).
    static std::uint64_t OsSeed();

    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    static float Value();
    // The next raw 32 bits.
    static std::uint32_t NextUInt();
};

}  // namespace engine
