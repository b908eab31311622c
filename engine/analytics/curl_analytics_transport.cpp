#include "engine/analytics/curl_analytics_transport.h"

// The calls go through the library's table below, never to the linker.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cctype>
#include <string_view>

#include "engine/base/errors.h"

namespace engine {

namespace {

// libcurl, opened the first time a request is to be made. It brings some
// thirty libraries of its own (TLS, name lookups, compression...): a game
// that sends nothing, or has not sent yet, never maps them, which keeps them
// out of its start-up time and memory.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    std::string failure;  // why the library cannot be used; empty when it can
};

template <class F>
bool Resolve(void* library, const char* name, F& function, std::string& failure) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function && failure.empty()) failure = std::string("it has no ") + name;
    return function != nullptr;
}

// Opens the library and sets it up, once per process (the first caller
// waits for it; later ones find it ready). The library stays open for the
// rest of the run.
const Curl& CurlLibrary() {
    static const Curl curl = [] {
        Curl c;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            c.failure = std::string("libcurl could not be loaded: ") + (why ? why : "unknown reason");
            return c;
        }
        std::string& f = c.failure;
        Resolve(library, "curl_global_init", c.global_init, f);
        Resolve(library, "curl_easy_init", c.easy_init, f);
        Resolve(library, "curl_easy_setopt", c.easy_setopt, f);
        Resolve(library, "curl_easy_getinfo", c.easy_getinfo, f);
        Resolve(library, "curl_easy_strerror", c.easy_strerror, f);
        Resolve(library, "curl_easy_cleanup", c.easy_cleanup, f);
        Resolve(library, "curl_multi_init", c.multi_init, f);
        Resolve(library, "curl_multi_add_handle", c.multi_add_handle, f);
        Resolve(library, "curl_multi_remove_handle", c.multi_remove_handle, f);
        Resolve(library, "curl_multi_perform", c.multi_perform, f);
        Resolve(library, "curl_multi_info_read", c.multi_info_read, f);
        Resolve(library, "curl_multi_poll", c.multi_poll, f);
        Resolve(library, "curl_multi_wakeup", c.multi_wakeup, f);
        Resolve(library, "curl_multi_cleanup", c.multi_cleanup, f);
        Resolve(library, "curl_slist_append", c.slist_append, f);
        Resolve(library, "curl_slist_free_all", c.slist_free_all, f);
        if (!f.empty()) {
            f = "libcurl could not be used (" + f + ")";
        } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            f = "libcurl could not be set up";
        }
        return c;
    }();
    return curl;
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
    worker_ = std::thread([this] { Work(); });
}

CurlAnalyticsTransport::~CurlAnalyticsTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // A request under way waits in the multi handle: woken, it sees the stop.
        if (multi_) CurlLibrary().multi_wakeup(Multi(multi_));
    }
    wake_.notify_one();
    worker_.join();
    if (multi_) CurlLibrary().multi_cleanup(Multi(multi_));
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
        // The library is opened by the first request, here and not on the game's thread.
        const Curl& curl = CurlLibrary();
        lock.lock();
        if (!multi_ && curl.failure.empty()) multi_ = curl.multi_init();
        lock.unlock();
        AnalyticsResponse response = Post(body);
        lock.lock();
        response_ = std::move(response);
        answered_.notify_all();
    }
}

AnalyticsResponse CurlAnalyticsTransport::Post(const std::string& body) {
    AnalyticsResponse response;
    const Curl& c = CurlLibrary();
    if (!c.failure.empty() || !multi_) {
        response.error = url_ + " could not be reached (" + (c.failure.empty() ? "libcurl could not be set up" : c.failure) + ")";
        return response;
    }
    CURL* curl = c.easy_init();
    if (!curl) {
        response.error = url_ + " could not be reached (libcurl could not make a request)";
        return response;
    }
    curl_slist* headers = c.slist_append(nullptr, "Content-Type: application/json");
    if (!apiKey_.empty()) headers = c.slist_append(headers, ("Authorization: Bearer " + apiKey_).c_str());
    long timeoutMs = static_cast<long>(timeout_.count());
    c.easy_setopt(curl, CURLOPT_URL, url_.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    c.easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    c.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    c.easy_setopt(curl, CURLOPT_POST, 1L);
    c.easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    c.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    c.easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    c.easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfter);

    CURLcode result = CURLE_OK;
    bool done = false;
    c.multi_add_handle(Multi(multi_), curl);
    while (!done) {
        int running = 0;
        if (c.multi_perform(Multi(multi_), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = c.multi_info_read(Multi(multi_), &queued)) {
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
        c.multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
    }
    if (result == CURLE_OK) {
        long status = 0;
        c.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.retryAfter.clear();
        response.error = url_ + " could not be reached (" + c.easy_strerror(result) + ")";
    }
    c.multi_remove_handle(Multi(multi_), curl);
    c.easy_cleanup(curl);
    c.slist_free_all(headers);
    return response;
}

}  // namespace engine
