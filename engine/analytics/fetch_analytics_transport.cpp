#include "engine/analytics/fetch_analytics_transport.h"

#include <cstdlib>

#include <emscripten.h>

#include "engine/base/errors.h"

namespace {

// clang-format off
// Answers wait in Module.deflectFetch under their request's number.
EM_JS(void, deflect_fetch_post, (int id, const char* url, const char* body, int bodyLength, const char* key, int timeoutMs), {
    var answers = Module.deflectFetch || (Module.deflectFetch = {});
    var done = function (status, retryAfter, error) { if (answers[id] === null) answers[id] = [status, retryAfter, error]; };
    answers[id] = null;
    if (typeof fetch !== "function") { done(0, "", "this runtime has no fetch"); return; }
    // A request the browser knows will fail only adds an error to its console.
    if (typeof navigator !== "undefined" && navigator.onLine === false) { done(0, "", "the browser is offline"); return; }
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var timer = setTimeout(function () { if (controller) controller.abort(); done(0, "", "no answer within " + timeoutMs + " ms"); }, timeoutMs);
    var headers = { "Content-Type": "application/json" };
    var apiKey = UTF8ToString(key);
    if (apiKey) headers["Authorization"] = "Bearer " + apiKey;
    fetch(UTF8ToString(url), {
        method: "POST", body: UTF8ToString(body, bodyLength), headers: headers, credentials: "omit",
        redirect: "error", cache: "no-store", signal: controller ? controller.signal : undefined
    }).then(function (response) {
        clearTimeout(timer);
        done(response.status, response.headers.get("Retry-After") || "", "");
    }, function (error) {
        clearTimeout(timer);
        done(0, "", String(error));
    });
});

// "status\nretryAfter\nerror" once the answer is in (made with malloc), else null.
EM_JS(char*, deflect_fetch_take, (int id), {
    var answers = Module.deflectFetch;
    var answer = answers && answers[id];
    if (!answer) return 0;
    delete answers[id];
    return allocateUTF8(answer.join("\n"));
});

EM_JS(void, deflect_fetch_forget, (int id), {
    if (Module.deflectFetch) delete Module.deflectFetch[id];
});
// clang-format on

int g_lastRequest = 0;

}  // namespace

namespace engine {

FetchAnalyticsTransport::FetchAnalyticsTransport(std::string url, std::string apiKey, std::chrono::milliseconds timeout)
    : url_(std::move(url)), apiKey_(std::move(apiKey)), timeout_(timeout) {}

FetchAnalyticsTransport::~FetchAnalyticsTransport() {
    if (request_) deflect_fetch_forget(request_);
}

std::unique_ptr<FetchAnalyticsTransport> FetchAnalyticsTransport::FromConfig(const AnalyticsConfig& config) {
    if (config.collectorUrl.empty()) return nullptr;
    return std::make_unique<FetchAnalyticsTransport>(config.collectorUrl, config.apiKey, config.timeout);
}

void FetchAnalyticsTransport::Start(std::string body) {
    if (request_) throw Error("An analytics delivery is still under way; wait for its answer (Poll) before the next.");
    request_ = ++g_lastRequest;
    deflect_fetch_post(request_, url_.c_str(), body.data(), static_cast<int>(body.size()), apiKey_.c_str(),
                       static_cast<int>(timeout_.count()));
}

std::optional<AnalyticsResponse> FetchAnalyticsTransport::Poll() {
    if (!request_) return std::nullopt;
    char* text = deflect_fetch_take(request_);
    if (!text) return std::nullopt;
    std::string answer(text);
    std::free(text);
    request_ = 0;
    AnalyticsResponse response;
    std::size_t first = answer.find('\n');
    std::size_t second = answer.find('\n', first + 1);
    response.status = std::atoi(answer.substr(0, first).c_str());
    response.retryAfter = answer.substr(first + 1, second - first - 1);
    response.error = answer.substr(second + 1);
    return response;
}

}  // namespace engine
