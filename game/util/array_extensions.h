#pragma once
// In-place shuffling and duplicate-free appending on sequences.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Utility::ArrayExtensions {

// Permutes `list` in place, every order equally likely (Fisher and Yates, from
// the back). Takes any indexable sequence: std::vector, std::array, std::span
// or a built-in array. Draws count - 1 whole numbers from the shared
// engine::Random source, one for each position from the back down to the
// second, so a seed reproduces the order; a list of 0 or 1 elements draws
// nothing.
template <class Sequence>
void Shuffle(Sequence&& list) {
    using std::swap;
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
        const int k = engine::Random::Range(0, n);
        --n;
        if (k != n) swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// Appends `element` unless `list` already holds an equal one (by ==).
// True when it was appended.
template <class T, class Allocator, class U>
bool AddExclusive(std::vector<T, Allocator>& list, U&& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(std::forward<U>(element));
    return true;
}

// AddExclusive of every element of `elements`, in index order: an element
// already in `list`, or one that appeared earlier in `elements`, is skipped.
// `elements` may be `list` itself (nothing is then added).
template <class T, class Allocator, class Elements>
void AddRangeExclusive(std::vector<T, Allocator>& list, const Elements& elements) {
    // The count is read again at every step: when `elements` is `list`
    // itself, indices stay valid (every element is already present anyway).
    for (std::size_t index = 0; index < std::size(elements); ++index) {
        AddExclusive(list, elements[index]);
    }
}

}  // namespace Utility::ArrayExtensions
