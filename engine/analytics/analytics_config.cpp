#include "engine/analytics/analytics_config.h"

#include <cstdlib>

namespace engine {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

AnalyticsConfig AnalyticsConfig::FromEnvironment() {
    AnalyticsConfig config;
    config.collectorUrl = Variable(kUrlVariable);
    config.apiKey = Variable(kKeyVariable);
    return config;
}

}  // namespace engine
