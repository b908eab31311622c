#pragma once
// The default text form of a number, as the game writes numbers into log lines
// and messages: the shortest decimal that reads back as the same value.

#include <string>

namespace Utility {

// The shortest decimal text that parses back to exactly `value`, with "." as
// the decimal point and no thousands separators:
//   0.5 -> "0.5", 1 -> "1", 0.1 -> "0.1", -60 -> "-60", 123456789 -> "123456790".
// Whole values carry no decimal point. Scientific form ("1E+10", "1E-05",
// "1.5E-07": a capital E, an explicit sign and at least two exponent digits)
// is used only when the decimal exponent is at least max(9, digits) or below
// -4 (so 0.0001 stays "0.0001"). Negative zero is "-0"; the special values are
// "NaN", "Infinity" and "-Infinity". The result never depends on the locale.
std::string ToDefaultText(float value);

}  // namespace Utility
