// Skims of JSON text: the spans found are the values a document reader sees,
// whatever the strings hold, and a text the skim cannot follow is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/json_skim.h"

namespace {

std::string SpanText(const std::string& text, engine::JsonSpan span) { return text.substr(span.begin, span.end - span.begin); }

TEST(JsonSkim, FindsEachValueAsADocumentReaderSeesIt) {
    const std::string text =
        R"( {"type": "T", "fields": {"a": [1, {"b": "]}\"["}, [], "x\\"], "list": [ {"s": "{"}, 2.5e3 , "q\"", null, [[]] ]}} )";
    std::vector<engine::JsonMember> root, fields;
    std::vector<engine::JsonSpan> elements;
    const engine::JsonSkimInto intoList{"list", nullptr, nullptr, &elements};
    const engine::JsonSkimInto intoFields{"fields", &fields, &intoList, nullptr};
    ASSERT_TRUE(engine::SkimObject(text, {0, text.size()}, root, &intoFields));
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].key, "type");
    ASSERT_EQ(fields.size(), 2u);
    const nlohmann::json document = nlohmann::json::parse(text);
    EXPECT_EQ(nlohmann::json::parse(SpanText(text, fields[0].value)), document["fields"]["a"]);
    ASSERT_EQ(elements.size(), 5u);
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(SpanText(text, elements[i])), document["fields"]["list"][i]) << i;
    // The same list skimmed on its own.
    std::vector<engine::JsonSpan> again;
    ASSERT_TRUE(engine::SkimArray(text, fields[1].value, again));
    ASSERT_EQ(again.size(), elements.size());
    EXPECT_EQ(again[4].begin, elements[4].begin);
}

TEST(JsonSkim, RefusesWhatItCannotFollow) {
    std::vector<engine::JsonMember> members;
    std::vector<engine::JsonSpan> elements;
    const engine::JsonSkimInto intoList{"list", nullptr, nullptr, &elements};
    for (const std::string text : {R"({"a": "open)", R"({"a": [1, 2})", R"({"a" 1})", R"({"a": 1,})", R"({"\u0061": 1})",
                                   R"({"a": 1} x)", R"([1])", R"({"list": {"not": "a list"}})"}) {
        EXPECT_FALSE(engine::SkimObject(text, {0, text.size()}, members, &intoList)) << text;
    }
    const std::string list = "[1, 2,]";
    EXPECT_FALSE(engine::SkimArray(list, {0, list.size()}, elements));
}

}  // namespace
