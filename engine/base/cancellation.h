#pragma once
// Cooperative cancellation. A CancellationTokenSource is a handle to shared
// state (copies refer to the same source); its tokens observe it.
// * Cancel() is idempotent. Registrations run once, at the first Cancel, in the
//   order they were made; an exception escaping one is logged and the rest run.
// * Registering on a token that is already cancelled runs the callback at once.
// * A linked source is cancelled when any of its parents is (or already was).
// * Dispose() drops the source's registrations and its links to parents. Its
//   tokens keep reporting the state they had; Cancel() after Dispose() does nothing.
// Main thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancellationState;
}

// Undoes one Register call. Disposing it twice, or after the cancel ran, does nothing.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // The empty token: never cancelled, CanBeCanceled() is false.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(state_); }

    // Runs `callback` when the source is cancelled (at once if it already is).
    CancellationRegistration Register(std::function<void()> callback) const;

    // Same source.
    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();

    // A source cancelled together with any of `parents`.
    static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> parents);
    static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& parents);

    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const { return CancellationToken(state_); }
    void Dispose();
    bool IsDisposed() const;

    friend bool operator==(const CancellationTokenSource& a, const CancellationTokenSource& b) {
        return a.state_ == b.state_;
    }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
