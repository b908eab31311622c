#include "engine/analytics/analytics_queue.h"

namespace engine {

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
