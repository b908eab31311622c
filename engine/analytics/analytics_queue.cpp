#include "engine/analytics/analytics_queue.h"

#include <algorithm>

namespace engine {

std::uint64_t AnalyticsQueue::AppendNext(std::uint64_t atLeast,
                                         const std::function<std::string(std::uint64_t sequence)>& eventJson) {
    const std::uint64_t sequence = std::max(atLeast, LastSequence() + 1);
    Append(sequence, eventJson(sequence));
    return sequence;
}

std::string BatchBody(std::uint64_t dropped, const std::vector<std::string_view>& events) {
    std::size_t size = 40;
    for (std::string_view event : events) size += event.size() + 1;
    std::string body;
    body.reserve(size);
    body.append("{\"dropped\":").append(std::to_string(dropped)).append(",\"events\":[");
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) body += ',';
        body.append(events[i]);
    }
    body.append("]}");
    return body;
}

}  // namespace engine
