#pragma once
// The error of a bad data file: which file, where in it (a JSON pointer), and why.

#include <string>

#include "engine/base/errors.h"

namespace engine {

class DataError : public Error {
public:
    DataError(std::string file, std::string pointer, std::string reason)
        : Error(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + reason),
          file_(std::move(file)), pointer_(std::move(pointer)), reason_(std::move(reason)) {}

    const std::string& File() const noexcept { return file_; }
    // A JSON pointer ("/objects/2/components/0/fields/speed"); "" is the whole file.
    const std::string& Pointer() const noexcept { return pointer_; }
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string file_, pointer_, reason_;
};

}  // namespace engine
