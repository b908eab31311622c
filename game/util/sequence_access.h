#pragma once
// Bounds-checked element access shared by the collection helpers.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Utility::detail {

// The element at `index` of any indexable sequence (std::vector, std::array,
// std::span, a built-in array). A position outside the sequence raises
// std::out_of_range: the sequence's own at() where it has one, else an error
// of the same type naming the position and the count.
template <class Sequence>
decltype(auto) At(Sequence& list, int index) {
    if constexpr (requires { list.at(std::size_t{}); }) {
        if (index < 0) {
            throw std::out_of_range("Index " + std::to_string(index) + " is negative.");
        }
        return list.at(static_cast<std::size_t>(index));
    } else {
        const auto count = std::size(list);
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            throw std::out_of_range("Index " + std::to_string(index) + " is outside a sequence of " +
                                    std::to_string(count) + " elements.");
        }
        return list[static_cast<std::size_t>(index)];
    }
}

}  // namespace Utility::detail
