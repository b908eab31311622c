#pragma once
// Element exchange on indexable sequences.

#include <utility>

#include "game/util/sequence_access.h"

namespace Utility::ListExtensions {

// Exchanges the elements at indexA and indexB of `list` (a std::vector,
// std::array, std::span or built-in array). Equal positions leave the list as
// it is. A position outside the list raises std::out_of_range and leaves the
// list unchanged.
template <class Sequence>
void Swap(Sequence&& list, int indexA, int indexB) {
    auto& a = detail::At(list, indexA);
    auto& b = detail::At(list, indexB);
    auto held = std::move(a);
    a = std::move(b);
    b = std::move(held);
}

}  // namespace Utility::ListExtensions
