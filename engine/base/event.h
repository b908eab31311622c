#pragma once
// Event: a list of listeners raised in the order they were added.
// * Raising walks a snapshot of the list: listeners added while it is raised
//   run from the next raise; listeners removed while it is raised still run
//   in this one if they were in the snapshot.
// * An exception escaping a listener is logged as an error naming the listener
//   and the event, and the next listener runs.
// * The same listener may be added twice (HasListener tells); RemoveListener
//   takes away the most recently added equal listener.

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/log.h"

namespace engine {

template <class... A>
class Event {
public:
    using Listener = Delegate<void(A...)>;

    explicit Event(std::string name = "event") : name_(std::move(name)) {}

    // An empty listener is ignored.
    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }

    // Returns false when no equal listener was found.
    bool RemoveListener(const Listener& listener) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (*it == listener) {
                listeners_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    bool HasListener(const Listener& listener) const {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }

    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const noexcept { return listeners_.size(); }
    const std::string& Name() const noexcept { return name_; }

    void Invoke(A... args) const {
        const auto snapshot = listeners_;
        for (const auto& listener : snapshot) {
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
    std::vector<Listener> listeners_;
    std::string name_;
};

}  // namespace engine
