#pragma once
// How queued analytics events leave the machine. AnalyticsClient hands a
// transport one batch at a time, as a JSON document:
//
//   {"events":[<event>,<event>,...]}
//
// where each <event> is an event's stored line (see AnalyticsEvent), oldest
// first. The native game posts it over HTTP (CurlAnalyticsTransport); tests
// may supply their own.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;

    // Delivers `body` and returns nothing once the receiver has accepted it,
    // or why it was not accepted. May block the caller, but only briefly (a
    // transport bounds its own waiting); never throws for a delivery failure.
    virtual std::optional<std::string> Deliver(std::string_view body) = 0;
};

}  // namespace engine
