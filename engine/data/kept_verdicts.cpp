#include "engine/data/kept_verdicts.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kHeader = "deflect content verdicts 2";

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// Reads one whitespace-ended number from `text` at `at`; false when there is none.
template <class Number>
bool TakeNumber(std::string_view text, std::size_t& at, Number& out, int base = 10) {
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, out, base);
    if (error != std::errc() || (end != last && *end != ' ')) return false;
    at = static_cast<std::size_t>(end - text.data()) + (end != last ? 1 : 0);
    return true;
}

bool TakeStamp(std::string_view text, std::size_t& at, FileStamp& stamp) {
    std::int64_t ticks = 0;
    if (!TakeNumber(text, at, stamp.size) || !TakeNumber(text, at, ticks)) return false;
    stamp.written = std::filesystem::file_time_type(std::filesystem::file_time_type::duration(ticks));
    stamp.known = true;
    return true;
}

std::string StampText(const FileStamp& stamp) {
    return std::to_string(static_cast<unsigned long long>(stamp.size)) + " " +
           std::to_string(static_cast<long long>(stamp.written.time_since_epoch().count()));
}

std::string Hex(std::uint64_t value) {
    char buffer[17];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::uint64_t DigestOf(std::string_view bytes, std::uint64_t seed) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    constexpr std::uint64_t kMix = 0xff51afd7ed558ccdull;
    const auto step = [](std::uint64_t hash, std::uint64_t word) {
        hash ^= word * kMix;
        return ((hash << 31) | (hash >> 33)) * kMultiplier;
    };
    std::uint64_t hash = seed ^ (static_cast<std::uint64_t>(bytes.size()) * kMultiplier);
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        hash = step(hash, word);
    }
    std::uint64_t tail = 0;
    if (left) std::memcpy(&tail, at, left);
    hash = step(hash, tail);
    hash ^= hash >> 33;
    hash *= kMix;
    return hash ^ (hash >> 29);
}

namespace {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadVerdictFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string bytes;
    char piece[16 * 1024];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, in)) > 0;) bytes.append(piece, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return bytes;
}

// Lines of `text` one by one, as std::getline gives them: without their '\n',
// and no empty line after a last '\n'.
class VerdictLines {
public:
    explicit VerdictLines(std::string_view text) : rest_(text) {}
    bool Next(std::string& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line.assign(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return true;
    }

private:
    std::string_view rest_;
};

}  // namespace

KeptVerdicts KeptVerdicts::Read(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadVerdictFile(file);
    if (!bytes) return {};
    VerdictLines in(*bytes);
    std::string line;
    if (!in.Next(line) || line != kHeader) return {};
    KeptVerdicts kept;
    std::uint64_t sum = DigestOf(line);
    bool ended = false;
    while (in.Next(line)) {
        const std::string_view text(line);
        std::size_t at = text.find(' ');
        if (at == std::string_view::npos) return {};
        const std::string_view kind = text.substr(0, at++);
        if (kind == "sum") {
            // Every line before it, as written: a file damaged anywhere is no verdict at all.
            std::uint64_t written = 0;
            ended = TakeNumber(text, at, written, 16) && written == sum && in.Next(line) && line == "end";
            break;
        }
        sum = DigestOf(line, sum);
        if (kind == "program") {
            if (!TakeStamp(text, at, kept.program)) return {};
        } else if (kind == "key") {
            if (!TakeNumber(text, at, kept.key, 16)) return {};
        } else if (kind == "file") {
            KeptFile entry;
            if (!TakeStamp(text, at, entry.stamp) || !TakeNumber(text, at, entry.digest, 16) || at >= text.size())
                return {};
            entry.path = std::string(text.substr(at));
            kept.files.push_back(std::move(entry));
        } else if (kind == "fault") {
            const std::size_t tab = text.find('\t', at);
            if (tab == std::string_view::npos) return {};
            kept.faults.push_back(ContentFault{Unescape(text.substr(at, tab - at)), Unescape(text.substr(tab + 1))});
        } else {
            return {};
        }
    }
    return ended ? kept : KeptVerdicts{};
}

bool KeptVerdicts::Write(const std::filesystem::path& file) const {
    std::string out;
    std::uint64_t sum = 0;
    const auto line = [&](const std::string& text) {
        sum = out.empty() ? DigestOf(text) : DigestOf(text, sum);
        out += text;
        out += '\n';
    };
    line(std::string(kHeader));
    line("program " + StampText(program));
    line("key " + Hex(key));
    for (const KeptFile& entry : files) line("file " + StampText(entry.stamp) + " " + Hex(entry.digest) + " " + entry.path);
    for (const ContentFault& fault : faults) line("fault " + Escape(fault.file) + "\t" + Escape(fault.message));
    out += "sum " + Hex(sum) + "\nend\n";
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::FILE* stream = std::fopen(temporary.c_str(), "wb");
        if (!stream) return false;
        const bool written = std::fwrite(out.data(), 1, out.size(), stream) == out.size();
        if (std::fclose(stream) != 0 || !written) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (!error) return true;
    std::filesystem::remove(temporary, error);
    return false;
}

}  // namespace engine
