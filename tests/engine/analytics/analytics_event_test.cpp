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

AnalyticsEvent Event(std::uint64_t sequence, std::string time, std::string name) {
    AnalyticsEvent event;
    event.id = "9b2f0c3e-58d4-4a1b-8f6e-2d7c1a0b9e34";
    event.installId = "51c0d7aa-0e11-4c3f-9a2b-7f6e5d4c3b2a";
    event.sessionId = "e7a4b2c1-3d5e-4f60-b718-293a4b5c6d7e";
    event.sequence = sequence;
    event.time = std::move(time);
    event.name = std::move(name);
    return event;
}

TEST(AnalyticsEvent, IsStoredAsOneLineOfJsonWithItsIdentityAndParametersInOrder) {
    AnalyticsEvent event = Event(7, engine::FormatUtcTime(1714555800250), "level_start");
    event.parameters.Add("level_number", 3).Add("level_random", false).Add("level_type", "normal");
    EXPECT_EQ(event.ToJsonLine(),
              R"({"id":"9b2f0c3e-58d4-4a1b-8f6e-2d7c1a0b9e34","install":"51c0d7aa-0e11-4c3f-9a2b-7f6e5d4c3b2a",)"
              R"("session":"e7a4b2c1-3d5e-4f60-b718-293a4b5c6d7e",)"
              R"("seq":7,"time":"2024-05-01T09:30:00.250Z","name":"level_start","params":[)"
              R"({"key":"level_number","kind":"int","value":3},)"
              R"({"key":"level_random","kind":"bool","value":false},)"
              R"({"key":"level_type","kind":"text","value":"normal"}]})");
}

TEST(AnalyticsEvent, EveryValueSurvivesTheRoundTrip) {
    AnalyticsEvent event = Event(std::numeric_limits<std::uint64_t>::max(), "2024-05-01T09:30:00.250Z", "n\"a\nme");
    event.parameters.Add("min", std::numeric_limits<std::int32_t>::min())
        .Add("max", std::numeric_limits<std::int32_t>::max())
        .Add("on", true)
        .Add("empty", "")
        .Add("tricky", "quote \" backslash \\ line\nbreak tab\t r\xC3\xBC" "by");
    std::string line = event.ToJsonLine();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(AnalyticsEvent::FromJsonLine(line), event);

    // A text that is not UTF-8 is stored with its bad byte replaced, never refused.
    AnalyticsEvent bad = Event(1, "t", "bad");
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
        {R"({"id":7,"seq":1,"time":"t","name":"n","params":[]})", "\"id\" is not a text"},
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

TEST(AnalyticsEvent, ALineOfOlderVersionsReadsWithoutIdentity) {
    AnalyticsEvent event = AnalyticsEvent::FromJsonLine(
        R"({"seq":4,"time":"t","name":"level_start","params":[{"key":"level_number","kind":"int","value":2}]})");
    EXPECT_EQ(event.sequence, 4u);
    EXPECT_EQ(event.id, "");
    EXPECT_EQ(event.installId, "");
    EXPECT_EQ(event.sessionId, "");
    EXPECT_EQ(event.parameters, AnalyticsParameters().Add("level_number", 2));
}

}  // namespace
