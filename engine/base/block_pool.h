#pragma once
// BlockPool: memory for small objects that come and go while a level runs
// (tweens, coroutine frames), so that making one costs no heap allocation
// once the pool is warm. Blocks come in a few sizes (kBlockSizes); a freed
// block goes back on the free list of its size and is handed out again, and
// the pool never gives memory back to the heap. A request larger than the
// largest block goes to the heap directly.
//
// One pool serves the whole process and every thread (a mutex guards it).
// Reserve() fills a size's free list ahead of time, so that the first objects
// of a level are as cheap as the later ones.
//
// Under AddressSanitizer every block comes from the heap and goes back to it,
// so that a use after free is still caught.
//
// PoolAllocator<T> is a standard allocator over the pool, for
// std::allocate_shared and containers.

#include <array>
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
public:
    static constexpr std::array<std::size_t, 4> kBlockSizes{128, 256, 512, 1024};
    static constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // Memory for `bytes` (aligned to kAlignment). Raises std::bad_alloc when the heap is out.
    static void* Allocate(std::size_t bytes);
    // Gives back what Allocate returned for the same `bytes`.
    static void Free(void* block, std::size_t bytes) noexcept;
    // Sees that at least `count` blocks that fit `bytes` are free. Does
    // nothing for a size above the largest block.
    static void Reserve(std::size_t bytes, std::size_t count);
    // Free blocks that fit `bytes` (0 above the largest block).
    static std::size_t FreeCount(std::size_t bytes);
};

template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= BlockPool::kAlignment, "BlockPool blocks have the default new alignment only");

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace engine
