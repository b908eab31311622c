#include "engine/analytics/curl_analytics_transport.h"

#include <curl/curl.h>

namespace engine {

namespace {

// libcurl's global set-up, once per process, before the first request.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// The collector's answer is not used; reading it keeps the connection sound.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

struct EasyHandle {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

}  // namespace

CurlAnalyticsTransport::CurlAnalyticsTransport(std::string url, std::string apiKey,
                                               std::chrono::milliseconds timeout)
    : url_(std::move(url)), apiKey_(std::move(apiKey)), timeout_(timeout) {}

std::unique_ptr<CurlAnalyticsTransport> CurlAnalyticsTransport::FromConfig(const AnalyticsConfig& config) {
    if (config.collectorUrl.empty()) return nullptr;
    return std::make_unique<CurlAnalyticsTransport>(config.collectorUrl, config.apiKey, config.timeout);
}

std::optional<std::string> CurlAnalyticsTransport::Deliver(std::string_view body) {
    if (!CurlReady()) return url_ + " could not be reached (libcurl could not be set up)";
    EasyHandle handle;
    if (!handle.curl) return url_ + " could not be reached (libcurl could not make a request)";
    CURL* curl = handle.curl;
    handle.headers = curl_slist_append(handle.headers, "Content-Type: application/json");
    if (!apiKey_.empty()) {
        handle.headers = curl_slist_append(handle.headers, ("Authorization: Bearer " + apiKey_).c_str());
    }
    long timeoutMs = static_cast<long>(timeout_.count());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);

    CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) return url_ + " could not be reached (" + curl_easy_strerror(result) + ")";
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return url_ + " answered HTTP " + std::to_string(status);
    return std::nullopt;
}

}  // namespace engine
