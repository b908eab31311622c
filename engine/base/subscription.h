#pragma once
// Subscription: the handle of one listener added with Event::Subscribe. The
// listener stays on its event as long as the handle holds it; dropping the
// handle (its destruction, Reset, or assigning another handle over it) takes
// that listener away. A component that listens for its own lifetime keeps its
// subscriptions as members and so never removes a listener by hand.
// * One handle, one listener: movable, not copyable. A moved-from handle is
//   empty, and dropping an empty handle does nothing.
// * The event may go first: once the event is destroyed the handle is empty
//   (IsActive() is false) and dropping it touches nothing. The handle follows
//   the event when the event is moved; a copy of the event is a new event whose
//   listeners no handle holds.
// * A handle removes exactly the entry it added, never an equal listener added
//   another way (AddListener, or a second Subscribe of the same delegate).
// * Removing follows the event's snapshot rule: a listener dropped while the
//   event is raised still runs in that raise if it was in the snapshot.
// * Main thread only, like events; nothing here is locked.

#include <memory>
#include <utility>

namespace engine {

template <class... A>
class Event;

class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            anchor_ = std::move(other.anchor_);
            entry_ = std::move(other.entry_);
            key_ = std::exchange(other.key_, nullptr);
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Takes the listener off its event, if the event still lives; the handle is empty afterwards.
    void Reset() noexcept {
        if (auto anchor = anchor_.lock(); anchor && remove_) remove_(*anchor, key_);
        anchor_.reset();
        entry_.reset();
        key_ = nullptr;
        remove_ = nullptr;
    }

    // True while the handle's event lives and the handle has not been dropped.
    bool IsActive() const noexcept { return remove_ && !anchor_.expired(); }
    explicit operator bool() const noexcept { return IsActive(); }

private:
    template <class... A>
    friend class Event;

    using Remover = void (*)(void* event, const void* entry) noexcept;

    // anchor: the event's own pointer to itself, gone when the event is.
    // entry: the listener as the event keeps it, held weakly: the handle does
    // not keep the listener alive, and while the handle lives no other entry
    // can be made at the same address (key_), so the key names only this one.
    Subscription(std::weak_ptr<void*> anchor, const std::shared_ptr<const void>& entry, Remover remove)
        : anchor_(std::move(anchor)), entry_(entry), key_(entry.get()), remove_(remove) {}

    std::weak_ptr<void*> anchor_;
    std::weak_ptr<const void> entry_;
    const void* key_ = nullptr;
    Remover remove_ = nullptr;
};

}  // namespace engine
