#pragma once
// Random identifiers for analytics events, installs and sessions: version 4
// UUIDs in their usual text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"
// (lower-case hex, y one of 8, 9, a, b).
//
// The 122 random bits come from the operating system's random source
// (getentropy), never from a seeded generator, so two installs never share
// a sequence of identifiers. Works in the browser build too.

#include <string>
#include <string_view>

namespace engine {

// A fresh version 4 UUID. Throws engine::Error when the system's random
// source fails, which a working system never does.
std::string NewUuidV4();

// True when `text` has the form above.
bool IsUuidV4(std::string_view text);

}  // namespace engine
