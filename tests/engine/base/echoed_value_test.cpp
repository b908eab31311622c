/*
 * Checks how Echoed rewrites a value: control characters become escapes, and past 200 bytes it is
 * cut at a whole character and its full length is added.
 */
#include "engine/base/echoed_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Echoed;

TEST(EchoedValue, ShortValuesStayAsTheyAreControlCharactersAreEscaped) {
    // The literals are split before "by" because b is a hex digit and would join the escape. The
    // explicit size 6 keeps the zero byte inside the string.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"2,0,1", "2,0,1"},
        {"r\xC3\xBC" "by", "r\xC3\xBC" "by"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("\x1b[2J\0\x7f", 6), "\\x1b[2J\\x00\\x7f"},
    };
    for (const auto& [value, echoed] : cases) EXPECT_EQ(Echoed(value), echoed) << echoed;
}

TEST(EchoedValue, ALongValueIsCutWithItsLengthAndNoHalfCharacter) {
    EXPECT_EQ(Echoed(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(Echoed(std::string(10 * 1024 * 1024, 'x')), std::string(200, 'x') + "... (10485760 bytes in all)");
    // A two-byte letter across the cut is left out whole.
    std::string value = std::string(199, 'x') + "\xC3\xBC" + "tail";
    // The length counts the whole value: 199 + 2 + 4 = 205.
    EXPECT_EQ(Echoed(value), std::string(199, 'x') + "... (205 bytes in all)");
}

}  // namespace
