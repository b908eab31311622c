#include "engine/platform/vertex_lists.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return at_ == end_;
    }
    // A string without escapes or control characters.
    bool String(std::string_view& out) {
        if (!Take('"')) return false;
        const char* begin = at_;
        while (at_ != end_ && *at_ != '"') {
            if (*at_ == '\\' || static_cast<unsigned char>(*at_) < 0x20) return false;
            ++at_;
        }
        if (at_ == end_) return false;
        out = std::string_view(begin, static_cast<std::size_t>(at_ - begin));
        ++at_;
        return true;
    }
    // One number as JSON writes it; `whole` tells an integer literal.
    bool NumberToken(std::string_view& out, bool& whole) {
        SkipSpace();
        const char* begin = at_;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        out = std::string_view(begin, static_cast<std::size_t>(at_ - begin));
        return true;
    }
    bool Floats(std::vector<float>& out) {
        return List([&] {
            std::string_view token;
            bool whole = false;
            if (!NumberToken(token, whole)) return false;
            float value = 0;
            if (!ToFloat(token, whole, value)) return false;
            out.push_back(value);
            return true;
        });
    }
    bool Indices(std::vector<std::uint64_t>& out) {
        return List([&] {
            std::string_view token;
            bool whole = false;
            if (!NumberToken(token, whole) || !whole || token[0] == '-') return false;
            std::uint64_t value = 0;
            const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
            if (error != std::errc() || stop != token.data() + token.size()) return false;
            out.push_back(value);
            return true;
        });
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    template <class Element>
    bool List(const Element& element) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!element()) return false;
        } while (Take(','));
        return Take(']');
    }

    // A decimal without exponent of at most 15 digits and 22 decimals: its
    // digits and the power of ten are exact doubles, so one division gives the
    // correctly rounded double every reader gives. False: take the long way.
    static bool ExactDecimal(std::string_view token, double& out) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::size_t at = token[0] == '-' ? 1 : 0;
        std::uint64_t digits = 0;
        int count = 0, decimals = 0;
        bool point = false;
        for (; at < token.size(); ++at) {
            const char c = token[at];
            if (c == '.') {
                point = true;
                continue;
            }
            if (c < '0' || c > '9') return false;  // an exponent
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (++count > 15) return false;
            if (point) ++decimals;
        }
        if (decimals > 22) return false;
        const double value = static_cast<double>(digits) / kTens[decimals];
        out = token[0] == '-' ? -value : value;
        return true;
    }

    // As the JSON reader does: an integer literal through its 64-bit integer,
    // anything else through a double, then to float.
    static bool ToFloat(std::string_view token, bool whole, float& out) {
        const char* first = token.data();
        const char* last = first + token.size();
        if (whole) {
            if (token[0] == '-') {
                std::int64_t value = 0;
                const auto [stop, error] = std::from_chars(first, last, value);
                if (error != std::errc() || stop != last) return false;
                out = static_cast<float>(value);
            } else {
                std::uint64_t value = 0;
                const auto [stop, error] = std::from_chars(first, last, value);
                if (error != std::errc() || stop != last) return false;
                out = static_cast<float>(value);
            }
            return true;
        }
        double value = 0;
        if (ExactDecimal(token, value)) {
            out = static_cast<float>(value);
            return true;
        }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        const auto [stop, error] = std::from_chars(first, last, value);
        if (error != std::errc() || stop != last) return false;
#else
        // No floating from_chars (the browser's library): strtod, as the JSON
        // reader itself uses, in a locale that writes '.'.
        char buffer[64];
        if (token.size() >= sizeof buffer || std::localeconv()->decimal_point[0] != '.') return false;
        std::memcpy(buffer, first, token.size());
        buffer[token.size()] = '\0';
        char* stop = nullptr;
        value = std::strtod(buffer, &stop);
        if (stop != buffer + token.size()) return false;
#endif
        out = static_cast<float>(value);
        return true;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

bool ReadVertexLists(std::string_view text, VertexLists& out) {
    out = VertexLists{};
    Reader reader(text);
    if (!reader.Take('{')) return false;
    bool shape = false, positions = false, normals = false, uvs = false, colors = false;
    do {
        std::string_view key;
        if (!reader.String(key) || !reader.Take(':')) return false;
        bool ok = false;
        const auto once = [&](bool& seen, auto&& read) {
            if (seen) return false;
            seen = true;
            return read();
        };
        if (key == "shape") {
            std::string_view value;
            ok = once(shape, [&] { return reader.String(value) && value == "vertices"; });
        } else if (key == "positions") {
            ok = once(positions, [&] { return reader.Floats(out.positions); });
        } else if (key == "normals") {
            ok = once(normals, [&] { return reader.Floats(out.normals); });
        } else if (key == "uvs") {
            ok = once(uvs, [&] { return reader.Floats(out.uvs); });
        } else if (key == "colors") {
            ok = once(colors, [&] { return reader.Floats(out.colors); });
        } else if (key == "indices") {
            ok = once(out.hasIndices, [&] { return reader.Indices(out.indices); });
        }
        if (!ok) return false;
    } while (reader.Take(','));
    return reader.Take('}') && reader.AtEnd() && shape;
}

}  // namespace engine
