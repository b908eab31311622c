#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ring_buffer.h"

namespace {

std::vector<int> Contents(const engine::RingBuffer<int>& ring) { return {ring.begin(), ring.end()}; }

// Once full, each new value takes the place of the oldest; order, indexing
// and the ends follow from the oldest to the newest, and clear starts over.
TEST(RingBuffer, KeepsTheMostRecentValuesOldestFirst) {
    engine::RingBuffer<int> ring(3);
    EXPECT_TRUE(ring.empty());
    for (int i = 0; i < 2; ++i) ring.push_back(i);
    EXPECT_EQ(Contents(ring), (std::vector<int>{0, 1}));
    for (int i = 2; i < 7; ++i) ring.push_back(i);
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_EQ(Contents(ring), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ring[0], 4);
    EXPECT_EQ(ring.front(), 4);
    EXPECT_EQ(ring.back(), 6);

    ring.clear();
    EXPECT_TRUE(ring.empty());
    for (int i = 10; i < 14; ++i) ring.push_back(i);
    EXPECT_EQ(Contents(ring), (std::vector<int>{11, 12, 13}));
}

}  // namespace
