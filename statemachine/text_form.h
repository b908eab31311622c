#pragma once
// TextOf(value): how a state or a trigger is written in the machine's log lines,
// messages and ToString. The first rule that fits the type decides:
//   1. a `ToString(value)` found by argument-dependent lookup, returning text.
//      This is the customisation point: declare it beside your enumeration, e.g.
//        namespace States {
//        enum class GameStates { AnyState, Loading };
//        const char* ToString(GameStates state);   // "AnyState", "Loading"
//        }
//   2. a member `value.ToString()` returning text;
//   3. text itself (std::string, std::string_view, const char*) is written as is
//      (a null const char* as empty text);
//   4. bool as "true" / "false", other arithmetic values as decimal numbers;
//   5. a pointer or shared pointer: empty text when it is empty, else TextOf(*p).
// An enumeration without a `ToString` does not compile: its text form is its
// member's name, which only the enumeration's owner can provide.

#include <concepts>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Orvane::StateMachine {

namespace text_form_detail {

template <class T>
concept HasFreeToString = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasMemberToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace text_form_detail

template <class T>
std::string TextOf(const T& value) {
    using namespace text_form_detail;
    if constexpr (HasFreeToString<T>) {
        return std::string(std::string_view(ToString(value)));
    } else if constexpr (HasMemberToString<T>) {
        return std::string(std::string_view(value.ToString()));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return std::string();
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream out;  // shortest natural form: 1.5, not 1.500000
        out << value;
        return out.str();
    } else if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value) {
        return value ? TextOf(*value) : std::string();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(kAlwaysFalse<T>,
                      "Declare `ToString(E)` beside the enumeration E, returning the member's name.");
    } else {
        static_assert(kAlwaysFalse<T>,
                      "No text form for this type: give it a `ToString(value)` found by argument-dependent lookup.");
    }
}

}  // namespace Orvane::StateMachine
