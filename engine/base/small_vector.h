#pragma once
// SmallVector<T, N>: a vector of trivially copyable values that holds its
// first N in place and goes to the heap only beyond them. Capacity is kept
// until the vector goes (clear() keeps it). For small tables that are built
// while a level runs, such as a path's samples.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

namespace engine {

template <class T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "SmallVector holds trivially copyable values");

public:
    SmallVector() = default;
    SmallVector(std::span<const T> values) { assign(values); }  // NOLINT(google-explicit-constructor)
    SmallVector(const SmallVector& other) { assign(std::span<const T>(other.data(), other.size())); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) assign(std::span<const T>(other.data(), other.size()));
        return *this;
    }
    ~SmallVector() {
        if (data_ != inline_) delete[] data_;
    }

    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }

    void clear() noexcept { size_ = 0; }
    void reserve(std::size_t wanted) {
        if (wanted <= capacity_) return;
        T* grown = new T[wanted];
        std::memcpy(grown, data_, size_ * sizeof(T));
        if (data_ != inline_) delete[] data_;
        data_ = grown;
        capacity_ = wanted;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) {
            const T copy = value;  // `value` may live in the old storage
            reserve(std::max<std::size_t>(capacity_ * 2, 1));
            data_[size_++] = copy;
            return;
        }
        data_[size_++] = value;
    }
    void assign(std::span<const T> values) {
        clear();
        reserve(values.size());
        if (!values.empty()) std::memmove(data_, values.data(), values.size() * sizeof(T));
        size_ = values.size();
    }

private:
    T inline_[N];
    T* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace engine
