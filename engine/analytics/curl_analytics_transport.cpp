#include "engine/analytics/curl_analytics_transport.h"

#include <curl/curl.h>

#include <cctype>
#include <string_view>

#include "engine/base/errors.h"

namespace engine {

namespace {

// libcurl's global set-up, once per process, before the first request and
// before the worker starts.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// The collector's answer body is not used; reading it keeps the connection sound.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Keeps the value of a Retry-After header line.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    std::string_view line(data, size * count);
    constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        bool match = true;
        for (std::size_t i = 0; i < kName.size() && match; ++i) {
            match = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
        }
        if (match) {
            std::string_view value = line.substr(kName.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
                value.remove_suffix(1);
            }
            *static_cast<std::string*>(user) = std::string(value);
        }
    }
    return size * count;
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

CurlAnalyticsTransport::CurlAnalyticsTransport(std::string url, std::string apiKey,
                                               std::chrono::milliseconds timeout)
    : url_(std::move(url)), apiKey_(std::move(apiKey)), timeout_(timeout) {
    if (CurlReady()) multi_ = curl_multi_init();
    worker_ = std::thread([this] { Work(); });
}

CurlAnalyticsTransport::~CurlAnalyticsTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (multi_) curl_multi_wakeup(Multi(multi_));
    worker_.join();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

std::unique_ptr<CurlAnalyticsTransport> CurlAnalyticsTransport::FromConfig(const AnalyticsConfig& config) {
    if (config.collectorUrl.empty()) return nullptr;
    return std::make_unique<CurlAnalyticsTransport>(config.collectorUrl, config.apiKey, config.timeout);
}

void CurlAnalyticsTransport::Start(std::string body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_) throw Error("An analytics delivery was started while the one before is still under way.");
        busy_ = true;
        request_ = std::move(body);
        response_.reset();
    }
    wake_.notify_one();
}

std::optional<AnalyticsResponse> CurlAnalyticsTransport::Poll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!response_) return std::nullopt;
    busy_ = false;
    std::optional<AnalyticsResponse> response = std::move(response_);
    response_.reset();
    return response;
}

std::optional<AnalyticsResponse> CurlAnalyticsTransport::WaitForAnswer(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait_for(lock, timeout, [this] { return response_.has_value() || !busy_; });
    if (!response_) return std::nullopt;
    busy_ = false;
    std::optional<AnalyticsResponse> response = std::move(response_);
    response_.reset();
    return response;
}

void CurlAnalyticsTransport::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || request_.has_value(); });
        if (stopping_) return;
        std::string body = std::move(*request_);
        request_.reset();
        lock.unlock();
        AnalyticsResponse response = Post(body);
        lock.lock();
        response_ = std::move(response);
        answered_.notify_all();
    }
}

AnalyticsResponse CurlAnalyticsTransport::Post(const std::string& body) {
    AnalyticsResponse response;
    if (!multi_) {
        response.error = url_ + " could not be reached (libcurl could not be set up)";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = url_ + " could not be reached (libcurl could not make a request)";
        return response;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!apiKey_.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + apiKey_).c_str());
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
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfter);

    CURLcode result = CURLE_OK;
    bool done = false;
    curl_multi_add_handle(Multi(multi_), curl);
    while (!done) {
        int running = 0;
        if (curl_multi_perform(Multi(multi_), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                done = true;
            }
        }
        if (done) break;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
    }
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.retryAfter.clear();
        response.error = url_ + " could not be reached (" + curl_easy_strerror(result) + ")";
    }
    curl_multi_remove_handle(Multi(multi_), curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return response;
}

}  // namespace engine
