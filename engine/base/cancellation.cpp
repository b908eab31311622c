#include "engine/base/cancellation.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace detail {

struct CancellationState {
    bool cancelled = false;
    bool disposed = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::vector<CancellationRegistration> parentLinks;

    void Cancel() {
        if (cancelled || disposed) return;
        cancelled = true;
        auto pending = std::move(callbacks);
        callbacks.clear();
        for (auto& [id, callback] : pending) {
            try {
                callback();
            } catch (...) {
                LogCurrentException("a cancellation callback");
            }
        }
        // Cancelled for good: the links to the parents are no longer needed.
        auto links = std::move(parentLinks);
        for (auto& link : links) link.Dispose();
    }
};

}  // namespace detail

void CancellationRegistration::Dispose() {
    if (auto state = state_.lock()) {
        auto& cbs = state->callbacks;
        cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& c) { return c.first == id_; }),
                  cbs.end());
    }
    state_.reset();
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled; }

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    if (state_->cancelled) {
        callback();
        return {};
    }
    if (state_->disposed) return {};
    auto id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> parents) {
    return CreateLinked(std::vector<CancellationToken>(parents));
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& parents) {
    CancellationTokenSource source;
    std::weak_ptr<detail::CancellationState> weak = source.state_;
    for (const auto& parent : parents) {
        if (parent.IsCancellationRequested()) {
            source.Cancel();
            break;
        }
        auto link = parent.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        });
        source.state_->parentLinks.push_back(link);
    }
    return source;
}

void CancellationTokenSource::Cancel() { state_->Cancel(); }
bool CancellationTokenSource::IsCancellationRequested() const { return state_->cancelled; }
bool CancellationTokenSource::IsDisposed() const { return state_->disposed; }

void CancellationTokenSource::Dispose() {
    if (state_->disposed) return;
    state_->disposed = true;
    state_->callbacks.clear();
    auto links = std::move(state_->parentLinks);
    for (auto& link : links) link.Dispose();
}

}  // namespace engine
