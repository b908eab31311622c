#pragma once
// RingBuffer<T>: the most recent Capacity() values, oldest first. Its room is
// taken once, when it is made; adding to a full buffer overwrites the oldest
// value, so recording costs no allocation however long it runs. Index 0 is
// the oldest value; iteration runs from the oldest to the newest.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingBuffer {
public:
    // `capacity` of at least 1.
    explicit RingBuffer(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) { values_.reserve(capacity_); }

    std::size_t Capacity() const noexcept { return capacity_; }
    std::size_t size() const noexcept { return values_.size(); }
    bool empty() const noexcept { return values_.empty(); }

    // The i-th oldest value; i below size().
    const T& operator[](std::size_t i) const noexcept { return values_[Slot(i)]; }
    const T& front() const noexcept { return (*this)[0]; }
    const T& back() const noexcept { return (*this)[size() - 1]; }

    void push_back(T value) {
        if (values_.size() < capacity_) {
            values_.push_back(std::move(value));
            return;
        }
        values_[oldest_] = std::move(value);
        oldest_ = (oldest_ + 1) % capacity_;
    }
    // Forgets every value; the room stays.
    void clear() noexcept {
        values_.clear();
        oldest_ = 0;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const noexcept { return (*ring_)[i_]; }
        pointer operator->() const noexcept { return &(*ring_)[i_]; }
        const_iterator& operator++() noexcept {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept { return a.i_ == b.i_; }

    private:
        friend class RingBuffer;
        const_iterator(const RingBuffer* ring, std::size_t i) : ring_(ring), i_(i) {}
        const RingBuffer* ring_ = nullptr;
        std::size_t i_ = 0;
    };

    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, size()); }

private:
    std::size_t Slot(std::size_t i) const noexcept { return (oldest_ + i) % capacity_; }

    std::size_t capacity_;
    std::vector<T> values_;
    std::size_t oldest_ = 0;  // the slot of the oldest value once the buffer is full
};

}  // namespace engine
