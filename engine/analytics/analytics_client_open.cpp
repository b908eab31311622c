// The game's client: natively its durable queue and its curl transport; in
// the browser a queue in the page's local storage and delivery by fetch.

#include <string>

#include "engine/analytics/analytics_client.h"
#include "engine/analytics/memory_analytics_queue.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/analytics/browser_analytics_queue.h"
#include "engine/analytics/fetch_analytics_transport.h"
#include "engine/storage/local_storage.h"
#else
#include "engine/analytics/curl_analytics_transport.h"
#include "engine/analytics/sqlite_analytics_queue.h"
#include "engine/storage/data_folder.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

std::unique_ptr<AnalyticsClient> AnalyticsClient::OpenInDataFolder(const AnalyticsConfig& config) {
    std::unique_ptr<AnalyticsQueue> queue;
    std::string where;
    if (std::optional<std::string> reason = LocalStorage::Unavailable()) {
        Log::Info("Analytics: the browser's storage cannot be used (" + *reason + "); events are kept in memory only.");
        queue = std::make_unique<MemoryAnalyticsQueue>();
    } else {
        queue = std::make_unique<BrowserAnalyticsQueue>(std::make_unique<LocalStorage>());
        where = " in the page's local storage";
    }
    auto transport = FetchAnalyticsTransport::FromConfig(config);
    if (!transport) {
        Log::Info(std::string("Analytics: no collector is set (") + AnalyticsConfig::kUrlVariable +
                  "); events stay queued" + where + ".");
    }
    return std::make_unique<AnalyticsClient>(std::move(queue), std::move(transport));
}

#else

std::unique_ptr<AnalyticsClient> AnalyticsClient::OpenInDataFolder(const AnalyticsConfig& config) {
    std::unique_ptr<AnalyticsQueue> queue;
    std::string where;
    try {
        std::filesystem::path folder = DataFolder::Path();
        if (auto durable = SqliteAnalyticsQueue::Open(folder)) {
            where = " in " + durable->File().string();
            queue = std::move(durable);
        }
    } catch (const Error& error) {
        Log::Warning(std::string(error.what()) + " Analytics events are kept in memory only in this run.");
    }
    if (!queue) queue = std::make_unique<MemoryAnalyticsQueue>();
    auto transport = CurlAnalyticsTransport::FromConfig(config);
    if (!transport) {
        Log::Info(std::string("Analytics: no collector is set (") + AnalyticsConfig::kUrlVariable +
                  "); events stay queued" + where + ".");
    }
    return std::make_unique<AnalyticsClient>(std::move(queue), std::move(transport));
}

#endif

}  // namespace engine
