#include "game/util/default_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Utility {
namespace {

// Up to 9 significant digits always read back as the same float.
constexpr int kMaxDigits = 9;

// A finite, nonzero magnitude as significant digits d1 d2 ... dn with the
// decimal exponent `scale`: magnitude = 0.d1d2...dn x 10^scale.
struct Decimal {
    std::string digits;
    int scale = 0;
};

// mantissa x 10^exponent as a Decimal without trailing zeros.
Decimal MakeDecimal(long long mantissa, int exponent) {
    Decimal result;
    result.digits = std::to_string(mantissa);
    result.scale = static_cast<int>(result.digits.size()) + exponent;
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

bool ReadsBackAs(long long mantissa, int exponent, float magnitude) {
    char text[40];
    std::snprintf(text, sizeof text, "%llde%d", mantissa, exponent);
    return std::strtof(text, nullptr) == magnitude;
}

// The fewest significant digits that read back as `magnitude`; among those,
// the decimal nearest to it. printf rounds correctly, so for each length the
// nearest decimal is tried first. Just above a power of two the gap below the
// value is half the gap above it, so a decimal one unit of the last digit away
// from the nearest one may read back where the nearest does not; the two
// neighbours are tried for that case.
Decimal ShortestDigits(float magnitude) {
    for (int precision = 0; precision < kMaxDigits; ++precision) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(magnitude));
        long long mantissa = 0;
        for (const char* p = text; *p != 'e'; ++p) {
            if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
        }
        const int exponent = std::atoi(std::strchr(text, 'e') + 1) - precision;
        for (long long candidate : {mantissa, mantissa + 1, mantissa - 1}) {
            if (candidate > 0 && ReadsBackAs(candidate, exponent, magnitude)) {
                return MakeDecimal(candidate, exponent);
            }
        }
    }
    return {};  // not reached: 9 significant digits always read back
}

// "E+05", "E-12", "E+38": the sign always, at least two digits.
void AppendExponent(std::string& text, int exponent) {
    text += exponent < 0 ? "E-" : "E+";
    const std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2) text += '0';
    text += digits;
}

void AppendLayout(std::string& text, const Decimal& number) {
    const int count = static_cast<int>(number.digits.size());
    const int maxFixedScale = count > kMaxDigits ? count : kMaxDigits;
    if (number.scale > maxFixedScale || number.scale < -3) {
        text += number.digits[0];
        if (count > 1) {
            text += '.';
            text.append(number.digits, 1);
        }
        AppendExponent(text, number.scale - 1);
    } else if (number.scale <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-number.scale), '0');
        text += number.digits;
    } else if (number.scale >= count) {
        text += number.digits;
        text.append(static_cast<std::size_t>(number.scale - count), '0');
    } else {
        text.append(number.digits, 0, static_cast<std::size_t>(number.scale));
        text += '.';
        text.append(number.digits, static_cast<std::size_t>(number.scale));
    }
}

}  // namespace

std::string ToDefaultText(float value) {
    if (std::isnan(value)) return "NaN";
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) {
        text += "Infinity";
    } else if (value == 0.0f) {
        text += '0';
    } else {
        AppendLayout(text, ShortestDigits(std::fabs(value)));
    }
    return text;
}

}  // namespace Utility
