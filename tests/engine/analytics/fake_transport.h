#pragma once
// An in-process stand-in for the collector and the network: keeps every
// batch it is handed and answers when the test says so. No threads.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/analytics_transport.h"

namespace analytics_test {

class FakeTransport : public engine::AnalyticsTransport {
public:
    // Every body started, in order.
    std::vector<std::string> bodies;
    // Answers given in turn, one per delivery, as soon as it is polled;
    // with none left, deliveries stay under way until Answer().
    std::deque<engine::AnalyticsResponse> script;

    void Start(std::string body) override {
        if (pending_) throw std::logic_error("a delivery was started while one is under way");
        bodies.push_back(std::move(body));
        pending_ = true;
    }
    std::optional<engine::AnalyticsResponse> Poll() override {
        if (!pending_) return std::nullopt;
        if (!answer_ && !script.empty()) {
            answer_ = script.front();
            script.pop_front();
        }
        if (!answer_) return std::nullopt;
        pending_ = false;
        auto answer = std::move(answer_);
        answer_.reset();
        return answer;
    }
    // Answers the delivery under way with `status` at its next poll.
    void Answer(int status, std::string retryAfter = "") { answer_ = engine::AnalyticsResponse{status, retryAfter, ""}; }
    bool Pending() const { return pending_; }

private:
    bool pending_ = false;
    std::optional<engine::AnalyticsResponse> answer_;
};

// The events of a batch body, as JSON objects.
inline std::vector<nlohmann::json> BatchEvents(const std::string& body) {
    nlohmann::json batch = nlohmann::json::parse(body);
    return batch["events"].get<std::vector<nlohmann::json>>();
}

}  // namespace analytics_test
