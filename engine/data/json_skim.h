#pragma once
// JsonSkim: where the values of a JSON text lie, found without building a
// document: the members of an object and the elements of an array, as spans
// of the text. A skim checks only what it needs to find the ends of values
// (strings with their escapes, nesting), so it is for text that is known to
// be valid JSON (a file whose check stands); anything it cannot follow makes
// it return false, and the caller reads the text as a document instead.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Bytes [begin, end) of one value in the text.
struct JsonSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct JsonMember {
    std::string_view key;  // as written: only keys without escapes are skimmed
    JsonSpan value;
};

// Where a skim goes on inside the value of the member named `key` in the same
// pass, instead of skipping it: its members (an object, skimmed `into` again)
// or its elements (an array). A value of the other kind fails the skim.
struct JsonSkimInto {
    std::string_view key;
    std::vector<JsonMember>* members = nullptr;
    const JsonSkimInto* into = nullptr;
    std::vector<JsonSpan>* elements = nullptr;
};

// The members of the object `span` covers (surrounding white space allowed).
bool SkimObject(std::string_view text, JsonSpan span, std::vector<JsonMember>& members, const JsonSkimInto* into = nullptr);
// The elements of the array `span` covers.
bool SkimArray(std::string_view text, JsonSpan span, std::vector<JsonSpan>& elements);

}  // namespace engine
