#include <gtest/gtest.h>

#include <string>

#include "game/flow/saved_board.h"

namespace {

TEST(SavedBoard, TextRoundTripsAndAnythingElseIsRefused) {
    SavedBoard board{12, 0x0badf00du, {{0, 3}, {2, 0}, {10, 11}}};
    EXPECT_EQ(board.ToText(), "12;0badf00d;0:3,2:0,10:11");
    const auto back = SavedBoard::Parse(board.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 12);
    EXPECT_EQ(back->fingerprint, 0x0badf00du);
    EXPECT_EQ(back->placements, board.placements);
    EXPECT_EQ(SavedBoard::Parse("3;00000001;")->placements.size(), 0u);

    for (const char* bad : {"", "3", "3;", "3;0badf00d", "3;0BADF00D;", "3;0badf00;", "-3;0badf00d;",
                            "3;0badf00d;0:1,", "3;0badf00d;,0:1", "3;0badf00d;0:-1", "3;0badf00d;0:1;",
                            "3;0badf00d;0:1,0:2", "3;0badf00d;0:1 ", "3;0badf00d;1234567890:1"}) {
        EXPECT_FALSE(SavedBoard::Parse(bad)) << '"' << bad << '"';
    }
}

}  // namespace
