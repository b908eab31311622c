#pragma once
// Event: a list of listeners raised in the order they were added.
// * Raising walks a snapshot of the list: listeners added while it is raised
//   run from the next raise; listeners removed while it is raised still run
//   in this one if they were in the snapshot. The snapshot shares the
//   listeners (each is kept once, on the heap, when added) and holds up to
//   kInlineSnapshot of them in place, so raising allocates nothing.
// * An exception escaping a listener is logged as an error naming the listener
//   and the event, and the next listener runs.
// * The same listener may be added twice (HasListener tells); RemoveListener
//   takes away the most recently added equal listener.
// * Subscribe is the scoped form of AddListener: it returns a Subscription
//   that takes the listener away when dropped, and is safe to drop after the
//   event is gone (see subscription.h). Moving an event keeps its handles;
//   copying one copies its listeners into a new event no handle holds.

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/log.h"
#include "engine/base/subscription.h"

namespace engine {

template <class... A>
class Event {
public:
    using Listener = Delegate<void(A...)>;

    static constexpr std::size_t kInlineSnapshot = 8;

    explicit Event(std::string name = "event") : name_(std::move(name)) {}
    Event(const Event& other) : listeners_(other.listeners_), name_(other.name_) {}
    Event(Event&& other) noexcept
        : listeners_(std::move(other.listeners_)), name_(std::move(other.name_)), anchor_(std::move(other.anchor_)) {
        if (anchor_) *anchor_ = this;
    }
    Event& operator=(const Event& other) {
        if (this != &other) {
            listeners_ = other.listeners_;
            name_ = other.name_;
        }
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            listeners_ = std::move(other.listeners_);
            name_ = std::move(other.name_);
            anchor_ = std::move(other.anchor_);  // this event's old handles now read empty
            if (anchor_) *anchor_ = this;
        }
        return *this;
    }
    ~Event() = default;

    // An empty listener is ignored.
    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::make_shared<const Listener>(std::move(listener)));
    }

    // The scoped form: the listener stays until the returned handle is dropped.
    // An empty listener is ignored and gives an empty handle.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!listener) return {};
        auto entry = std::make_shared<const Listener>(std::move(listener));
        listeners_.push_back(entry);
        if (!anchor_) anchor_ = std::make_shared<void*>(this);
        return Subscription(anchor_, entry, &RemoveEntry);
    }

    // Returns false when no equal listener was found.
    bool RemoveListener(const Listener& listener) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (**it == listener) {
                listeners_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    bool HasListener(const Listener& listener) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& kept) { return *kept == listener; });
    }

    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const noexcept { return listeners_.size(); }
    const std::string& Name() const noexcept { return name_; }

    void Invoke(A... args) const {
        const std::size_t count = listeners_.size();
        std::array<std::shared_ptr<const Listener>, kInlineSnapshot> inPlace;
        std::vector<std::shared_ptr<const Listener>> onHeap;
        const std::shared_ptr<const Listener>* snapshot = inPlace.data();
        if (count > kInlineSnapshot) {
            onHeap = listeners_;
            snapshot = onHeap.data();
        } else {
            std::copy(listeners_.begin(), listeners_.end(), inPlace.begin());
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Listener& listener = *snapshot[i];
            try {
                listener(args...);
            } catch (...) {
                LogCurrentException(name_ + " listener " + listener.ToString());
            }
        }
    }

    Event& operator+=(Listener listener) {
        AddListener(std::move(listener));
        return *this;
    }
    Event& operator-=(const Listener& listener) {
        RemoveListener(listener);
        return *this;
    }

private:
    static void RemoveEntry(void* event, const void* entry) noexcept {
        auto& list = static_cast<Event*>(event)->listeners_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& kept) { return kept.get() == entry; });
        if (it != list.end()) list.erase(it);
    }

    std::vector<std::shared_ptr<const Listener>> listeners_;
    std::string name_;
    std::shared_ptr<void*> anchor_;  // made by the first Subscribe; handles watch it
};

}  // namespace engine
