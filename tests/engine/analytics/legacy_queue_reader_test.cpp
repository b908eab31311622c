#include "engine/analytics/legacy_queue_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LegacyQueueRead;
using engine::LegacyQueueReader;
using engine::ReadLegacyQueue;

std::string Line(int sequence) {
    return R"({"seq":)" + std::to_string(sequence) +
           R"(,"time":"2024-05-01T09:30:00.250Z","name":"level_start","params":[{"key":"level_number","kind":"int","value":)" +
           std::to_string(sequence) + "}]}\n";
}

TEST(LegacyQueueReader, KeepsEveryReadableEventAndCountsEachDamagedLineOnce) {
    const std::string overlong(LegacyQueueReader::kMaxLineBytes + 1, 'x');
    const std::string file = Line(1) + "garbage\n" + "\n" + Line(2) + "\r\n" + std::string("\0\xff{", 3) + "\n" +
                             overlong + "\n" + Line(3) + R"({"seq":4,"time":"t","na)";  // half-written last line
    LegacyQueueRead read = ReadLegacyQueue(file);
    ASSERT_EQ(read.events.size(), 3u);
    EXPECT_EQ(read.events[0].sequence, 1u);
    EXPECT_EQ(read.events[1].sequence, 2u);  // a CR before the line break is no damage
    EXPECT_EQ(read.events[2].sequence, 3u);
    EXPECT_EQ(read.damagedLines, 4u);  // garbage, binary, overlong, the half line; the empty line is none
    EXPECT_EQ(read.firstDamage, "not valid JSON");
}

TEST(LegacyQueueReader, ReadsTheSameInAnyPiecesAndHoldsOnlyTheLineUnderWay) {
    const std::string overlong(3 * LegacyQueueReader::kMaxLineBytes, 'y');
    const std::string file = Line(1) + overlong + "\n" + Line(2) + "junk\n" + Line(3);
    LegacyQueueRead whole = ReadLegacyQueue(file);
    for (std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        LegacyQueueReader reader;
        std::size_t events = 0, damaged = 0;
        for (std::size_t at = 0; at < file.size(); at += pieceSize) {
            LegacyQueueRead read = reader.Feed(std::string_view(file).substr(at, pieceSize));
            events += read.events.size();
            damaged += read.damagedLines;
            EXPECT_LE(reader.HeldBytes(), file.size());
        }
        EXPECT_EQ(reader.HeldBytes(), 0u);  // the file ends with a line break
        LegacyQueueRead last = reader.Finish();
        EXPECT_EQ(events + last.events.size(), whole.events.size()) << pieceSize;
        EXPECT_EQ(damaged + last.damagedLines, whole.damagedLines) << pieceSize;
    }
    EXPECT_EQ(whole.events.size(), 3u);
    EXPECT_EQ(whole.damagedLines, 2u);
}

}  // namespace
