#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/block_pool.h"

namespace {

using engine::BlockPool;

// Blocks handed out at the same time never overlap, also after they went
// back to the pool and came out again, for pooled sizes and for sizes above
// the largest block.
TEST(BlockPool, LiveBlocksNeverShareMemory) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{100}, std::size_t{256}, std::size_t{257},
                                    std::size_t{1024}, std::size_t{5000}}) {
        for (int round = 0; round < 2; ++round) {
            std::vector<unsigned char*> blocks;
            for (int i = 0; i < 40; ++i) {
                auto* block = static_cast<unsigned char*>(BlockPool::Allocate(bytes));
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockPool::kAlignment, 0u);
                std::memset(block, i, bytes);
                blocks.push_back(block);
            }
            for (int i = 0; i < 40; ++i) {
                for (std::size_t b = 0; b < bytes; ++b) {
                    if (blocks[i][b] != static_cast<unsigned char>(i)) {
                        ADD_FAILURE() << bytes << " bytes: block " << i << " was overwritten at " << b;
                        break;
                    }
                }
            }
            for (unsigned char* block : blocks) BlockPool::Free(block, bytes);
        }
    }
}

}  // namespace
