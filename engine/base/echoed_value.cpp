#include "engine/base/echoed_value.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
    }
}

}  // namespace

std::string Echoed(std::string_view value) {
    std::size_t kept = value.size();
    if (kept > kEchoedBytes) {
        kept = kEchoedBytes;
        while (kept > 0 && IsContinuation(static_cast<unsigned char>(value[kept]))) --kept;
    }
    std::string out;
    out.reserve(kept + 32);
    for (std::size_t i = 0; i < kept; ++i) AppendEscaped(out, static_cast<unsigned char>(value[i]));
    if (kept < value.size()) out += "... (" + std::to_string(value.size()) + " bytes in all)";
    return out;
}

}  // namespace engine
