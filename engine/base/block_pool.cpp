#include "engine/base/block_pool.h"

#include <mutex>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// A free block holds the link to the next one.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, BlockPool::kBlockSizes.size()> free{};
    std::array<std::size_t, BlockPool::kBlockSizes.size()> freeCount{};
};

// Never destroyed: blocks may still be handed back by objects that outlive
// static destruction (an engine held in a static, for one).
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// The index of the smallest block size that fits `bytes`, or kBlockSizes.size()
// (also for every size when the pool is off).
std::size_t SizeClass(std::size_t bytes) {
    if (!kPooling) return BlockPool::kBlockSizes.size();
    std::size_t i = 0;
    while (i < BlockPool::kBlockSizes.size() && BlockPool::kBlockSizes[i] < bytes) ++i;
    return i;
}

void* HeapBlock(std::size_t bytes) { return ::operator new(bytes); }

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    const std::size_t c = SizeClass(bytes);
    if (c == kBlockSizes.size()) return HeapBlock(bytes);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[c]) {
            pool.free[c] = block->next;
            --pool.freeCount[c];
            return block;
        }
    }
    return HeapBlock(kBlockSizes[c]);
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = SizeClass(bytes);
    if (c == kBlockSizes.size()) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    pool.free[c] = new (block) FreeBlock{pool.free[c]};
    ++pool.freeCount[c];
}

void BlockPool::Reserve(std::size_t bytes, std::size_t count) {
    const std::size_t c = SizeClass(bytes);
    if (c == kBlockSizes.size()) return;
    while (FreeCount(bytes) < count) Free(HeapBlock(kBlockSizes[c]), kBlockSizes[c]);
}

std::size_t BlockPool::FreeCount(std::size_t bytes) {
    const std::size_t c = SizeClass(bytes);
    if (c == kBlockSizes.size()) return 0;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.freeCount[c];
}

}  // namespace engine
