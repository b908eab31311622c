#include "game/flow/replay_code.h"

#include <cstring>

#include "engine/base/echoed_value.h"
#include "engine/base/errors.h"

namespace {

constexpr int kVersion = 1;
constexpr int kCheckBits = 20;

// Bits, most significant first.
class BitWriter {
public:
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1u);
    }
    std::vector<bool>& Bits() { return bits_; }

private:
    std::vector<bool> bits_;
};

class BitReader {
public:
    explicit BitReader(const std::vector<bool>& bits) : bits_(bits) {}
    bool Has(int bits) const { return pos_ + static_cast<std::size_t>(bits) <= bits_.size(); }
    std::uint32_t Take(int bits) {
        std::uint32_t v = 0;
        for (int i = 0; i < bits; ++i) v = (v << 1) | (bits_[pos_++] ? 1u : 0u);
        return v;
    }
    std::size_t Left() const { return bits_.size() - pos_; }

private:
    const std::vector<bool>& bits_;
    std::size_t pos_ = 0;
};

// A 20-bit check over the payload bits: FNV-1a over them, folded.
std::uint32_t Check(const std::vector<bool>& bits, std::size_t count) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < count; ++i) {
        h ^= bits[i] ? 0x9Du : 0x3Bu;
        h *= 16777619u;
    }
    h ^= static_cast<std::uint32_t>(count);
    h *= 16777619u;
    return (h ^ (h >> kCheckBits)) & ((1u << kCheckBits) - 1u);
}

std::uint32_t FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float BitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// A character of a code as a message shows it: escaped unless printable ASCII.
std::string OneCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return engine::Echoed(std::string_view(&c, 1));
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xf];
}

[[noreturn]] void Damaged(std::string_view text, const std::string& why) {
    throw engine::Error("The replay code '" + engine::Echoed(text) + "' is damaged (" + why + "); check it and try again.");
}

}  // namespace

std::string ReplayCode::ToText() const {
    if (levelIndex < 0 || levelIndex >= kMaxLevels)
        throw engine::Error("A replay code holds a level index from 0 to " + std::to_string(kMaxLevels - 1) + ", not " +
                            std::to_string(levelIndex) + ".");
    if (entries.size() > static_cast<std::size_t>(kMaxSnapPoints))
        throw engine::Error("A replay code holds at most " + std::to_string(kMaxSnapPoints) + " snap points, not " +
                            std::to_string(entries.size()) + ".");
    BitWriter w;
    w.Put(kVersion, 2);
    w.Put(static_cast<std::uint32_t>(levelIndex), 10);
    w.Put(fingerprint & 0xFFFFu, 16);
    w.Put(static_cast<std::uint32_t>(entries.size()), 5);
    for (int entry : entries) {
        if (entry < 0 || entry >= kMaxEntries)
            throw engine::Error("A replay code holds panel entries from 0 to " + std::to_string(kMaxEntries - 1) + ", not " +
                                std::to_string(entry) + ".");
        w.Put(static_cast<std::uint32_t>(entry), 5);
    }
    w.Put(FloatBits(power), 32);
    const std::size_t payload = w.Bits().size();
    w.Put(Check(w.Bits(), payload), kCheckBits);
    while (w.Bits().size() % 5 != 0) w.Bits().push_back(false);

    std::string text;
    BitReader r(w.Bits());
    for (int n = 0; r.Left() > 0; ++n) {
        if (n > 0 && n % 4 == 0) text += '-';
        text += kAlphabet[r.Take(5)];
    }
    return text;
}

ReplayCode ReplayCode::Parse(std::string_view text) {
    std::vector<bool> bits;
    std::size_t symbols = 0;
    for (char c : text) {
        if (c == '-' || c == ' ') continue;
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const char* at = upper != '\0' ? std::strchr(kAlphabet, upper) : nullptr;
        if (!at) Damaged(text, "'" + OneCharacter(c) + "' is not one of its letters or digits");
        const auto value = static_cast<std::uint32_t>(at - kAlphabet);
        for (int i = 4; i >= 0; --i) bits.push_back((value >> i) & 1u);
        ++symbols;
    }
    if (symbols == 0) Damaged(text, "it is empty");

    BitReader r(bits);
    ReplayCode code;
    if (!r.Has(2 + 10 + 16 + 5)) Damaged(text, "it is too short");
    const std::uint32_t version = r.Take(2);
    code.levelIndex = static_cast<int>(r.Take(10));
    code.fingerprint = r.Take(16);
    const int count = static_cast<int>(r.Take(5));
    if (!r.Has(count * 5 + 32 + kCheckBits)) Damaged(text, "it is too short");
    for (int i = 0; i < count; ++i) code.entries.push_back(static_cast<int>(r.Take(5)));
    code.power = BitsFloat(r.Take(32));
    const std::size_t payload = bits.size() - r.Left();
    const std::uint32_t check = r.Take(kCheckBits);
    // What is left is the padding to a whole symbol: fewer than five zero bits.
    if (r.Left() >= 5) Damaged(text, "it is too long");
    if (r.Left() > 0 && r.Take(static_cast<int>(r.Left())) != 0) Damaged(text, "its check does not match");
    if (check != Check(bits, payload)) Damaged(text, "its check does not match");
    if (version != kVersion) Damaged(text, "it is of a version this game does not read");
    if (!(code.power >= 0.0f && code.power <= 1.0f)) Damaged(text, "its power is not between 0 and 1");
    return code;
}
