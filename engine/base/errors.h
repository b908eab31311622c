#pragma once
// The engine's error types. Each carries exactly the message it was raised
// with; what() returns it unchanged so that callers and tests can compare it.

#include <stdexcept>
#include <string>

namespace engine {

// A general failure with a plain message.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A required argument was empty. ParamName() names the parameter.
class MissingArgumentError : public Error {
public:
    MissingArgumentError(std::string paramName, const std::string& message)
        : Error(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

// The operation is not supported in the object's current configuration.
class NotSupportedError : public Error {
public:
    using Error::Error;
};

// A lookup by key found nothing.
class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

// An empty reference (never set, or its object was destroyed) was used.
class NullReferenceError : public Error {
public:
    static constexpr const char* kDefaultMessage =
        "The object is empty or has been destroyed; check the reference before using it.";
    NullReferenceError() : Error(kDefaultMessage) {}
    using Error::Error;
};

}  // namespace engine
