#include "engine/analytics/delivery_policy.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// "Wed, 21 Oct 2015 07:28:00 GMT" (the IMF-fixdate form) as Unix seconds.
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
    std::string_view day = text.substr(5, 2), month = text.substr(8, 3), year = text.substr(12, 4);
    std::string_view hour = text.substr(17, 2), minute = text.substr(20, 2), second = text.substr(23, 2);
    if (text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':') return std::nullopt;
    for (std::string_view digits : {day, year, hour, minute, second}) {
        if (!AllDigits(digits)) return std::nullopt;
    }
    int monthNumber = 0;
    for (int i = 0; i < 12; ++i) {
        if (month == kMonths[i]) monthNumber = i + 1;
    }
    if (monthNumber == 0 || Number(day) < 1 || Number(day) > 31 || Number(hour) > 23 || Number(minute) > 59 ||
        Number(second) > 60) {
        return std::nullopt;
    }
    return DaysFromCivil(Number(year), monthNumber, Number(day)) * 86400 + Number(hour) * 3600 +
           Number(minute) * 60 + Number(second);
}

}  // namespace

DeliveryOutcome ClassifyStatus(int status) {
    if (status >= 200 && status <= 299) return DeliveryOutcome::Accepted;
    if (status == 408 || status == 429) return DeliveryOutcome::Retry;
    if (status == 413) return DeliveryOutcome::TooLarge;
    if (status == 400 || status == 422) return DeliveryOutcome::Rejected;
    if (status >= 400 && status <= 499) return DeliveryOutcome::Refused;
    return DeliveryOutcome::Retry;
}

std::optional<std::chrono::milliseconds> ParseRetryAfter(std::string_view value, std::int64_t nowUnixMillis) {
    value = Trimmed(value);
    if (AllDigits(value)) {
        if (value.size() > 9) return std::chrono::milliseconds(std::int64_t{999999999} * 1000);
        return std::chrono::milliseconds(std::int64_t{Number(value)} * 1000);
    }
    std::optional<std::int64_t> date = ParseHttpDate(value);
    if (!date) return std::nullopt;
    return std::chrono::milliseconds(std::max<std::int64_t>(0, *date * 1000 - nowUnixMillis));
}

std::chrono::milliseconds RetryPolicy::Delay(int failures, double jitter,
                                             std::optional<std::chrono::milliseconds> retryAfter) const {
    std::chrono::milliseconds delay = firstDelay;
    for (int i = 1; i < failures && delay < maxDelay; ++i) delay *= 2;
    delay = std::min(delay, maxDelay);
    jitter = std::clamp(jitter, 0.0, 1.0);
    auto spread = std::chrono::milliseconds(static_cast<std::int64_t>(delay.count() * (0.5 + 0.5 * jitter)));
    if (retryAfter) spread = std::max(spread, std::min(*retryAfter, maxRetryAfter));
    return spread;
}

}  // namespace engine
