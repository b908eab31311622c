#pragma once
// Ref<T>: a weak reference to an engine object. It reads as empty once its
// object is destroyed; using an empty Ref raises NullReferenceError. Two refs
// are equal when they name the same live object or are both empty.

#include <cstddef>
#include <type_traits>

#include "engine/base/errors.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : 0), ptr_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr when empty.
    T* Get() const noexcept { return Object::Find(id_) ? ptr_ : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool IsEmpty() const noexcept { return Get() == nullptr; }

    // The object viewed as U, or an empty Ref when it is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectId Id() const noexcept { return id_; }
    void Reset() noexcept { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.IsEmpty(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) throw NullReferenceError();
        return *object;
    }

    ObjectId id_ = 0;
    T* ptr_ = nullptr;
};

// True when `object` is a live engine object (a null pointer is not).
template <class T>
bool IsAlive(const Ref<T>& ref) noexcept {
    return static_cast<bool>(ref);
}

}  // namespace engine
