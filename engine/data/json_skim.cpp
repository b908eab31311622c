#include "engine/data/json_skim.h"

#include <cstring>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void SkipSpace(std::string_view text, std::size_t& at, std::size_t end) {
    while (at < end && IsSpace(text[at])) ++at;
}

// The characters a skim stops at: quotes, escapes and brackets.
struct Stops {
    bool stop[256] = {};
    constexpr Stops() {
        for (const char c : {'"', '\\', '{', '}', '[', ']'}) stop[static_cast<unsigned char>(c)] = true;
    }
};
constexpr Stops kStops;

// Past the string that starts at `at` (its opening quote).
bool SkipString(std::string_view text, std::size_t& at, std::size_t end) {
    // Most strings hold no escape: the next quote ends them.
    const char* from = text.data() + at + 1;
    const std::size_t left = end - at - 1;
    if (const void* quote = std::memchr(from, '"', left)) {
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(quote) - from);
        if (!std::memchr(from, '\\', length)) {
            at += length + 2;
            return true;
        }
    }
    for (++at; at < end; ++at) {
        const char c = text[at];
        if (c == '\\') {
            ++at;
        } else if (c == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// Past the value that starts at `at`.
bool SkipValue(std::string_view text, std::size_t& at, std::size_t end) {
    if (at >= end) return false;
    const char first = text[at];
    if (first == '"') return SkipString(text, at, end);
    if (first == '{' || first == '[') {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
        int depth = 0;
        while (at < end) {
            while (at < end && !kStops.stop[bytes[at]]) ++at;
            if (at == end) return false;
            const char c = text[at];
            if (c == '"') {
                if (!SkipString(text, at, end)) return false;
                continue;
            }
            ++at;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return true;
            } else {
                return false;  // an escape outside a string
            }
        }
        return false;
    }
    const std::size_t start = at;
    while (at < end && !IsSpace(text[at]) && text[at] != ',' && text[at] != ']' && text[at] != '}') ++at;
    return at > start;
}

bool ObjectAt(std::string_view text, std::size_t& at, std::size_t end, std::vector<JsonMember>& members,
              const JsonSkimInto* into);

// The array at `at` (its opening bracket); `at` ends past it.
bool ArrayAt(std::string_view text, std::size_t& at, std::size_t end, std::vector<JsonSpan>& elements) {
    elements.clear();
    if (at >= end || text[at] != '[') return false;
    ++at;
    SkipSpace(text, at, end);
    if (at < end && text[at] == ']') {
        ++at;
        return true;
    }
    for (;;) {
        SkipSpace(text, at, end);
        const std::size_t start = at;
        if (!SkipValue(text, at, end)) return false;
        elements.push_back(JsonSpan{start, at});
        SkipSpace(text, at, end);
        if (at >= end) return false;
        if (text[at] == ']') {
            ++at;
            return true;
        }
        if (text[at] != ',') return false;
        ++at;
    }
}

// The object at `at` (its opening brace); `at` ends past it.
bool ObjectAt(std::string_view text, std::size_t& at, std::size_t end, std::vector<JsonMember>& members,
              const JsonSkimInto* into) {
    members.clear();
    if (at >= end || text[at] != '{') return false;
    ++at;
    SkipSpace(text, at, end);
    if (at < end && text[at] == '}') {
        ++at;
        return true;
    }
    for (;;) {
        SkipSpace(text, at, end);
        if (at >= end || text[at] != '"') return false;
        const std::size_t keyStart = at + 1;
        if (!SkipString(text, at, end)) return false;
        const std::string_view key = text.substr(keyStart, at - 1 - keyStart);
        if (key.find('\\') != std::string_view::npos) return false;
        SkipSpace(text, at, end);
        if (at >= end || text[at] != ':') return false;
        ++at;
        SkipSpace(text, at, end);
        const std::size_t valueStart = at;
        bool skimmed = false;
        if (into && key == into->key) {
            if (into->members) skimmed = ObjectAt(text, at, end, *into->members, into->into);
            else if (into->elements) skimmed = ArrayAt(text, at, end, *into->elements);
        } else {
            skimmed = SkipValue(text, at, end);
        }
        if (!skimmed) return false;
        members.push_back(JsonMember{key, JsonSpan{valueStart, at}});
        SkipSpace(text, at, end);
        if (at >= end) return false;
        if (text[at] == '}') {
            ++at;
            return true;
        }
        if (text[at] != ',') return false;
        ++at;
    }
}

// Only white space from `at` to `end`.
bool OnlySpaceLeft(std::string_view text, std::size_t at, std::size_t end) {
    SkipSpace(text, at, end);
    return at == end;
}

}  // namespace

bool SkimObject(std::string_view text, JsonSpan span, std::vector<JsonMember>& members, const JsonSkimInto* into) {
    if (span.end > text.size() || span.begin > span.end) return false;
    std::size_t at = span.begin;
    SkipSpace(text, at, span.end);
    return ObjectAt(text, at, span.end, members, into) && OnlySpaceLeft(text, at, span.end);
}

bool SkimArray(std::string_view text, JsonSpan span, std::vector<JsonSpan>& elements) {
    if (span.end > text.size() || span.begin > span.end) return false;
    std::size_t at = span.begin;
    SkipSpace(text, at, span.end);
    return ArrayAt(text, at, span.end, elements) && OnlySpaceLeft(text, at, span.end);
}

}  // namespace engine
