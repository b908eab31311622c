#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace engine {
namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = true;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteConsole(const LogEntry& entry) {
    FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
    if (entry.level == LogLevel::Info) {
        std::fprintf(out, "%s\n", entry.message.c_str());
    } else {
        std::fprintf(out, "[%s] %s\n", ToString(entry.level), entry.message.c_str());
    }
    std::fflush(out);
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    auto& state = State();
    if (state.console) WriteConsole(entry);
    // A snapshot, so that a sink may add or remove sinks while it writes.
    auto sinks = state.sinks;
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    if (sink) State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

void LogCurrentException(std::string_view where) {
    std::string text = "Exception in ";
    text += where;
    auto current = std::current_exception();
    try {
        if (current) std::rethrow_exception(current);
        text += ": no exception is being handled";
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
        text += ": an exception that is not a std::exception";
    }
    Log::Error(text);
}

std::vector<std::string> CaptureSink::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_) lines.push_back(e.message);
    return lines;
}

std::vector<std::string> CaptureSink::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
        if (e.level == level) lines.push_back(e.message);
    return lines;
}

bool CaptureSink::Has(std::string_view line) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message == line; });
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    });
}

ScopedLogCapture::ScopedLogCapture(bool silenceConsole)
    : sink_(std::make_shared<CaptureSink>()), restoreConsole_(Log::ConsoleEnabled()) {
    if (silenceConsole) Log::SetConsoleEnabled(false);
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    Log::SetConsoleEnabled(restoreConsole_);
}

}  // namespace engine
