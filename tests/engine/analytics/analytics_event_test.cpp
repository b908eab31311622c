#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/analytics_parameters.h"
#include "engine/base/errors.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsParameters;
using engine::AnalyticsValue;

TEST(AnalyticsParameters, KeepTheOrderOfAddingAndTheKindOfEachValue) {
    AnalyticsParameters parameters;
    parameters.Add("zeta", 1).Add("alpha", "text").Add("mid", false).Add("last", std::string_view("view"));
    ASSERT_EQ(parameters.Size(), 4u);
    EXPECT_EQ(parameters.Entries()[0], (AnalyticsParameters::Entry{"zeta", AnalyticsValue(std::int32_t{1})}));
    // A string literal is a text, not a boolean.
    EXPECT_EQ(parameters.Entries()[1], (AnalyticsParameters::Entry{"alpha", AnalyticsValue(std::string("text"))}));
    EXPECT_EQ(parameters.Entries()[2], (AnalyticsParameters::Entry{"mid", AnalyticsValue(false)}));
    EXPECT_EQ(parameters.Entries()[3].first, "last");
    EXPECT_EQ(engine::KindName(*parameters.Find("alpha")), std::string("text"));
    EXPECT_EQ(parameters.Find("absent"), nullptr);

    try {
        parameters.Add("mid", 2);
        FAIL() << "a second \"mid\" was accepted";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(),
                     "The analytics parameter \"mid\" was added twice; every key of an event must be unique.");
    }
    EXPECT_EQ(parameters.Size(), 4u);
}

TEST(AnalyticsEvent, IsStoredAsOneLineOfJsonWithItsParametersInOrder) {
    AnalyticsEvent event{7, engine::FormatUtcTime(1714555800250), "level_start", {}};
    event.parameters.Add("level_number", 3).Add("level_random", false).Add("level_type", "normal");
    EXPECT_EQ(event.ToJsonLine(),
              R"({"seq":7,"time":"2024-05-01T09:30:00.250Z","name":"level_start","params":[)"
              R"({"key":"level_number","kind":"int","value":3},)"
              R"({"key":"level_random","kind":"bool","value":false},)"
              R"({"key":"level_type","kind":"text","value":"normal"}]})");
}

TEST(AnalyticsEvent, EveryValueSurvivesTheRoundTrip) {
    AnalyticsEvent event{std::numeric_limits<std::uint64_t>::max(), "2024-05-01T09:30:00.250Z", "n\"a\nme", {}};
    event.parameters.Add("min", std::numeric_limits<std::int32_t>::min())
        .Add("max", std::numeric_limits<std::int32_t>::max())
        .Add("on", true)
        .Add("empty", "")
        .Add("tricky", "quote \" backslash \\ line\nbreak tab\t r\xC3\xBC" "by");
    std::string line = event.ToJsonLine();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(AnalyticsEvent::FromJsonLine(line), event);

    // A text that is not UTF-8 is stored with its bad byte replaced, never refused.
    AnalyticsEvent bad{1, "t", "bad", {}};
    bad.parameters.Add("name", "a\xFF" "b");
    EXPECT_EQ(*AnalyticsEvent::FromJsonLine(bad.ToJsonLine()).parameters.Find("name"),
              AnalyticsValue(std::string("a\xEF\xBF\xBD" "b")));
}

TEST(AnalyticsEvent, ALineThatIsNotAnEventSaysWhatIsWrong) {
    const std::string head = R"({"seq":1,"time":"t","name":"n","params":)";
    struct Case {
        std::string line;
        std::string reason;
    };
    const Case cases[] = {
        {head + R"([{"key":"a","kind":"int","va)", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"time":"t","name":"n","params":[]})", "\"seq\" is missing"},
        {R"({"seq":0,"time":"t","name":"n","params":[]})", "\"seq\" is not a positive integer"},
        {R"({"seq":-3,"time":"t","name":"n","params":[]})", "\"seq\" is not a positive integer"},
        {R"({"seq":1,"time":5,"name":"n","params":[]})", "\"time\" is not a text"},
        {head + "{}}", "\"params\" is not a list"},
        {head + "[3]}", "a parameter is not a JSON object"},
        {head + R"([{"key":"a","kind":"int","value":"1"}]})", "the value of \"a\" is not of its kind \"int\""},
        {head + R"([{"key":"a","kind":"bool","value":1}]})", "the value of \"a\" is not of its kind \"bool\""},
        {head + R"([{"key":"a","kind":"int","value":2147483648}]})", "the integer of \"a\" does not fit in 32 bits"},
        {head + R"([{"key":"a","kind":"int","value":-2147483649}]})", "the integer of \"a\" does not fit in 32 bits"},
        {head + R"([{"key":"a","kind":"float","value":1.5}]})", "\"a\" has the unknown kind \"float\""},
        {head + R"([{"key":"a","kind":"int"}]})", "the value of \"a\" is missing"},
        {head + R"([{"key":"a","kind":"int","value":1},{"key":"a","kind":"int","value":2}]})",
         "\"a\" appears twice"},
    };
    for (const Case& c : cases) {
        try {
            AnalyticsEvent::FromJsonLine(c.line);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const engine::Error& error) {
            EXPECT_EQ(error.what(), c.reason) << c.line;
        }
    }
}

}  // namespace
