#pragma once
// TypeName<T>(): the spelled, namespace-qualified name of a type, as the compiler
// writes it ("engine::CancellationToken"). Used in injection descriptions and
// log lines, where a mangled typeid name would be unreadable.

#include <string_view>

namespace DependencyInjection {

template <class T>
std::string_view TypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = X; ...]" or "... [T = X]"
    auto start = signature.find("T = ");
    if (start == std::string_view::npos) return "type";
    start += 4;
    auto end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

}  // namespace DependencyInjection
