#pragma once
// Weighted random picks from tables of whole-number odds.

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>

#include "engine/base/errors.h"

namespace Utility::RandomExtensions {

// A draw: takes nothing and returns a whole number.
using GetRandomDelegate = std::function<int()>;

// The draw GetRandom(table) uses: engine::Random::Range(0, 101), a whole
// number from 0 to 100 inclusive from the shared random source. One instance
// for the whole run.
const GetRandomDelegate& DefaultRandomMethod();

// Picks a key of `table` with one call of `getRandomMethod`.
//
// `table` is any sequence of key/odds pairs walked in its own order: a
// std::map, a std::unordered_map, or a std::vector<std::pair<T, int>> when the
// order of entry matters. The odds must add up to exactly 100; otherwise (an
// empty table included) engine::Error("The sum of odds must be 100. Now is
// <sum>") is raised before anything is drawn.
//
// With the draw d, walking the entries with the running total c (from 0), the
// first entry with c <= d < c + odds wins; when none does (d outside 0..99,
// or a run of zero odds at the end), the last entry wins. Zero odds never win
// in the walk; negative odds are accepted as long as the sum is 100.
template <class Table>
auto GetRandom(const Table& table, const GetRandomDelegate& getRandomMethod) {
    using Entry = std::remove_cvref_t<decltype(*std::begin(table))>;
    static_assert(std::is_same_v<std::remove_cv_t<decltype(Entry::second)>, int>,
                  "GetRandom takes a table of int odds");

    // Summed wide so that no choice of int odds can overflow into a false 100.
    std::int64_t sum = 0;
    for (const auto& entry : table) sum += entry.second;
    if (sum != 100) throw engine::Error("The sum of odds must be 100. Now is " + std::to_string(sum));

    const std::int64_t draw = getRandomMethod();
    std::int64_t total = 0;
    const Entry* last = nullptr;
    for (const auto& entry : table) {
        if (total <= draw && draw < total + entry.second) return entry.first;
        total += entry.second;
        last = &entry;
    }
    return last->first;  // the sum test proved the table is not empty
}

// GetRandom with DefaultRandomMethod(): with odds adding up to 100, the draws
// 0 to 99 fall into the entries' ranges and the draw 100 falls to the last
// entry, so of 101 equally likely draws the last entry wins its odds plus one.
template <class Table>
auto GetRandom(const Table& table) {
    return GetRandom(table, DefaultRandomMethod());
}

}  // namespace Utility::RandomExtensions
