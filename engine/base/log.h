#pragma once
// The engine's log: three levels, any number of sinks. Every line goes to every
// sink in the order the sinks were added. The console sink (standard output for
// info, standard error for warnings and errors) is on unless switched off.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "Info", "Warning" or "Error".
const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Sinks are held by shared pointer; removing an unknown sink does nothing.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);

    // The console sink is enabled at start-up.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

// Writes "Exception in <where>: <what>" to the error log for the exception
// being handled (call it from a catch block).
void LogCurrentException(std::string_view where);

// Keeps every entry written while it is attached. Tests read it back.
class CaptureSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries_.push_back(entry); }

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // The messages of every entry, or of the entries of one level.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    // True if some entry's message equals `line` exactly.
    bool Has(std::string_view line) const;
    // True if some entry's message contains `text`.
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

// Attaches a CaptureSink for its lifetime and, by default, silences the console.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceConsole = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CaptureSink& Sink() { return *sink_; }
    const CaptureSink* operator->() const { return sink_.get(); }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
    bool restoreConsole_;
};

}  // namespace engine
