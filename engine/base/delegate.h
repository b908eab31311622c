#pragma once
// Delegate: a callable with an identity. Two delegates are equal when they
// call the same function on the same instance:
//   * Delegate<void()>::Method<&Foo::Bar>(foo)  identity (foo, Foo::Bar), text "Foo::Bar"
//   * Delegate<void()>::Function<&free_fn>()    identity (none, free_fn), text "free_fn"
//   * Delegate<void()>(&free_fn)                identity (none, free_fn), text "function"
//   * Delegate<void()>(lambda)                  an identity of its own, shared by copies
// Calling an empty delegate raises NullReferenceError.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"

namespace engine {

namespace detail {

// The spelled name of a function or member-function pointer given as a
// template argument, read from the compiler's own signature text.
template <auto F>
std::string_view FunctionName() {
    std::string_view sig = __PRETTY_FUNCTION__;
    auto start = sig.find("F = ");
    if (start == std::string_view::npos) return "function";
    start += 4;
    if (start < sig.size() && sig[start] == '&') ++start;
    auto end = sig.find_first_of(";]", start);
    return sig.substr(start, end - start);
}

// One distinct address per function; it names the function in an identity.
template <auto F>
inline const char kFunctionKey = 0;

}  // namespace detail

// What a delegate calls: the instance (or none) and a key for the function.
struct DelegateIdentity {
    const void* target = nullptr;
    const void* function = nullptr;
    friend bool operator==(const DelegateIdentity&, const DelegateIdentity&) = default;
};

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function; its text form is "function" (use Function<&f>() for its name).
    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        call_ = fn;
        id_ = {nullptr, reinterpret_cast<const void*>(fn)};
        name_ = "function";
    }

    // Any other callable (a lambda, a std::function): it gets an identity of
    // its own. Copies of this delegate keep that identity, so a listener added
    // from a stored delegate can be removed with the same stored delegate.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                       std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f, std::string name = "lambda") {
        call_ = std::forward<F>(f);
        if (!call_) return;
        key_ = std::make_shared<const char>(0);
        id_ = {nullptr, key_.get()};
        name_ = std::move(name);
    }

    // A member function bound to an instance: Delegate<void()>::Method<&Foo::Bar>(foo).
    template <auto M, class T>
    static Delegate Method(T* target) {
        if (!target) throw MissingArgumentError("target", "Delegate::Method needs an instance to call");
        Delegate d;
        d.call_ = [target](A... args) -> R { return std::invoke(M, target, std::forward<A>(args)...); };
        d.id_ = {static_cast<const void*>(target), &detail::kFunctionKey<M>};
        d.name_ = std::string(detail::FunctionName<M>());
        return d;
    }

    // A free function given as a template argument, with its spelled name as text form.
    template <auto F>
    static Delegate Function() {
        Delegate d;
        d.call_ = F;
        d.id_ = {nullptr, reinterpret_cast<const void*>(F)};
        d.name_ = std::string(detail::FunctionName<F>());
        return d;
    }

    R operator()(A... args) const {
        if (!call_) throw NullReferenceError("The delegate is empty; give it a function before calling it.");
        return call_(std::forward<A>(args)...);
    }

    explicit operator bool() const noexcept { return static_cast<bool>(call_); }
    bool IsEmpty() const noexcept { return !call_; }

    const DelegateIdentity& Identity() const noexcept { return id_; }
    const void* Target() const noexcept { return id_.target; }

    // The text form: the function's name ("Foo::Bar"), "function", "lambda", or "" if empty.
    const std::string& ToString() const noexcept { return name_; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
        return a.id_ == b.id_;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return a.IsEmpty(); }

private:
    std::function<R(A...)> call_;
    DelegateIdentity id_{};
    std::shared_ptr<const char> key_;  // the identity of a lambda delegate
    std::string name_;
};

// The usual shapes.
using Action = Delegate<void()>;
template <class... A>
using ActionOf = Delegate<void(A...)>;

}  // namespace engine
