#include "engine/analytics/analytics_client.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/memory_analytics_queue.h"
#include "engine/analytics/uuid.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/storage/stored_settings.h"

namespace engine {

namespace {

// The running engine's client. It is made after the engine's store (it
// keeps its identity there), so it goes before the store does.
class AnalyticsService final : public EngineService {
public:
    explicit AnalyticsService(Engine&) { StoredSettings::Backend(); }
    std::unique_ptr<AnalyticsClient> client;
};

std::unique_ptr<AnalyticsClient>& InstalledClient() {
    return Engine::Current().Service<AnalyticsService>().client;
}

std::string EventCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

std::uint64_t OsSeed() {
    std::uint64_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0) seed = static_cast<std::uint64_t>(AnalyticsClient::SystemSteadyClock());
    return seed;
}

std::uint64_t StoredSequence() {
    std::string text = StoredSettings::GetString(AnalyticsClient::kSequenceKey, "0");
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string Reason(const AnalyticsResponse& response) {
    if (response.status == 0) return response.error.empty() ? "no answer" : response.error;
    return "HTTP " + std::to_string(response.status);
}

}  // namespace

std::string AnalyticsClient::StoredInstallId() {
    std::string id = StoredSettings::GetString(kInstallIdKey);
    if (!IsUuidV4(id)) {
        id = NewUuidV4();
        StoredSettings::SetString(kInstallIdKey, id);
    }
    return id;
}

std::int64_t AnalyticsClient::SystemWallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t AnalyticsClient::SystemSteadyClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

AnalyticsClient::AnalyticsClient() : AnalyticsClient(std::make_unique<MemoryAnalyticsQueue>(), nullptr) {}

AnalyticsClient::AnalyticsClient(std::unique_ptr<AnalyticsQueue> queue, std::unique_ptr<AnalyticsTransport> transport,
                                 Options options)
    : queue_(queue ? std::move(queue) : std::make_unique<MemoryAnalyticsQueue>()),
      transport_(std::move(transport)),
      options_(std::move(options)) {
    if (!options_.wallClock) options_.wallClock = SystemWallClock;
    if (!options_.steadyClock) options_.steadyClock = SystemSteadyClock;
    if (!options_.jitter) {
        jitterSource_.seed(OsSeed());
        options_.jitter = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(jitterSource_); };
    }
    enabled_ = StoredSettings::GetInt(kEnabledKey, 1) != 0;
    if (!enabled_) {
        queue_->Clear();
        return;
    }
    installId_ = StoredInstallId();
    sessionId_ = NewUuidV4();
    nextScheduled_ = options_.steadyClock();
}

AnalyticsClient::~AnalyticsClient() {
    transport_.reset();  // stops a delivery under way before the queue goes
}

void AnalyticsClient::SetEnabled(bool enabled) {
    StoredSettings::SetInt(kEnabledKey, enabled ? 1 : 0);
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        queue_->Clear();
        if (inFlight_) discardInFlight_ = true;
        sendRequested_ = false;
        failures_ = 0;
        notBefore_ = 0;
        return;
    }
    if (installId_.empty()) installId_ = StoredInstallId();
    if (sessionId_.empty()) sessionId_ = NewUuidV4();
}

// For a queue that keeps nothing on disk: the stored counter is the only lasting record.
std::uint64_t AnalyticsClient::NextSequence() {
    std::uint64_t next = std::max(StoredSequence(), queue_->LastSequence()) + 1;
    // Saved before the event is queued: a crash in between skips a number, never repeats one.
    StoredSettings::SetString(kSequenceKey, std::to_string(next), WriteDurability::Synced);
    return next;
}

std::optional<std::string> AnalyticsClient::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (!enabled_) return std::nullopt;
    AnalyticsEvent event;
    event.id = NewUuidV4();
    event.installId = installId_;
    event.sessionId = sessionId_;
    event.time = FormatUtcTime(options_.wallClock());
    event.name = std::string(name);
    event.parameters = parameters;
    if (queue_->KeepsLastSequenceOnDisk()) {
        // The queue numbers the event inside its own write: a number is never
        // given twice, even to two games sharing the queue file.
        event.sequence = queue_->AppendNext(StoredSequence() + 1, [&](std::uint64_t sequence) {
            event.sequence = sequence;
            return event.ToJsonLine();
        });
        StoredSettings::SetString(kSequenceKey, std::to_string(event.sequence), WriteDurability::Unsynced);
    } else {
        event.sequence = NextSequence();
        queue_->Append(event.sequence, event.ToJsonLine());
    }
    return event.id;
}

void AnalyticsClient::SendEventsBuffer() {
    if (!enabled_) return;
    sendRequested_ = true;
    Update();
}

void AnalyticsClient::Update() {
    if (!transport_) {
        if (enabled_) queue_->Step();
        return;
    }
    std::int64_t now = options_.steadyClock();
    if (inFlight_) {
        std::optional<AnalyticsResponse> response = transport_->Poll();
        if (!response) return;
        if (discardInFlight_) {
            inFlight_.reset();
            discardInFlight_ = false;
        } else {
            Settle(*response, now);
        }
    }
    if (!enabled_) return;
    queue_->Step();
    if (now < notBefore_) return;
    if (!sendRequested_ && now < nextScheduled_) return;
    StartBatch(now);
}

void AnalyticsClient::FinishDelivery(std::chrono::milliseconds wait) {
    if (!transport_ || !inFlight_) return;
    std::optional<AnalyticsResponse> response = transport_->WaitForAnswer(wait);
    if (!response) return;  // sent again in the next run; the collector drops it by id
    if (discardInFlight_) {
        inFlight_.reset();
        discardInFlight_ = false;
        return;
    }
    Settle(*response, options_.steadyClock());
}

void AnalyticsClient::StartBatch(std::int64_t now) {
    // Room for the batch's own wrapping.
    std::optional<AnalyticsQueue::Batch> batch = queue_->OldestBatch(batchEvents_, kMaxBatchBytes - 64);
    if (!batch) {
        sendRequested_ = false;
        nextScheduled_ = now + options_.sendInterval.count();
        return;
    }
    std::string body = batch->body;
    inFlight_ = std::move(batch);
    transport_->Start(std::move(body));
}

void AnalyticsClient::Settle(const AnalyticsResponse& response, std::int64_t now) {
    AnalyticsQueue::Batch batch = std::move(*inFlight_);
    inFlight_.reset();
    DeliveryOutcome outcome = ClassifyStatus(response.status);
    if ((outcome == DeliveryOutcome::TooLarge || outcome == DeliveryOutcome::Rejected) && batch.count > 1) {
        // Halves: the next batches are small enough, or the event refused ends up alone.
        batchEvents_ = std::max<std::size_t>(1, batch.count / 2);
        sendRequested_ = true;
        return;
    }
    if (outcome == DeliveryOutcome::TooLarge) outcome = DeliveryOutcome::Retry;  // one event: kept, tried again
    switch (outcome) {
        case DeliveryOutcome::Accepted:
            queue_->Remove(batch, true);
            batchEvents_ = std::min(kMaxBatchEvents, batchEvents_ * 2);
            if (failures_ > 0) {
                Log::Info("Analytics: delivery works again after " + std::to_string(failures_) +
                          (failures_ == 1 ? " failure." : " failures in a row."));
            }
            failures_ = 0;
            notBefore_ = 0;
            // Drain what is left at once; otherwise wait for the next request or the schedule.
            sendRequested_ = queue_->Count() > 0;
            nextScheduled_ = now + options_.sendInterval.count();
            return;
        case DeliveryOutcome::Retry: {
            ++failures_;
            auto retryAfter = ParseRetryAfter(response.retryAfter, options_.wallClock());
            auto delay = options_.retry.Delay(failures_, options_.jitter(), retryAfter);
            notBefore_ = now + delay.count();
            sendRequested_ = true;
            if (failures_ == 1) {
                Log::Warning("Analytics: could not deliver " + EventCount(batch.count) + " (" + Reason(response) +
                             "); they stay queued and are tried again with a growing pause.");
            }
            return;
        }
        case DeliveryOutcome::Rejected:
            queue_->Remove(batch, false);
            failures_ = 0;
            notBefore_ = 0;
            sendRequested_ = queue_->Count() > 0;
            Log::Error("Analytics: the collector refused an event with " + Reason(response) +
                       "; that event alone is dropped (" + std::to_string(queue_->Dropped()) +
                       " dropped now, counted in the next batch).");
            return;
        case DeliveryOutcome::TooLarge:
        case DeliveryOutcome::Refused:
            queue_->Remove(batch, false);
            failures_ = 0;
            notBefore_ = 0;
            sendRequested_ = queue_->Count() > 0;
            Log::Error("Analytics: the collector refused " + EventCount(batch.count) + " with " + Reason(response) +
                       "; they are dropped and counted as dropped in the next batch.");
            return;
    }
}

AnalyticsClient& AnalyticsClient::Current() {
    auto& client = InstalledClient();
    if (!client) client = std::make_unique<AnalyticsClient>();
    return *client;
}

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) {
    InstalledClient() = client ? std::move(client) : std::make_unique<AnalyticsClient>();
}

}  // namespace engine
