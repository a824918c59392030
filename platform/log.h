#pragma once
// The engine's log: plain lines at three levels. Tests read what was logged.

#include <set>
#include <string>
#include <vector>

namespace qv {

enum class LogLevel { Line, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // name of the object the line is about, or empty
};

class Log {
public:
    // Records a line and echoes it to stderr when echo is on.
    void Line(const std::string& text, const std::string& context = "");
    void Warning(const std::string& text, const std::string& context = "");
    void Error(const std::string& text, const std::string& context = "");
    // An error that would repeat every frame: logged the first time this text and context come.
    void ErrorOnce(const std::string& text, const std::string& context = "");

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when some entry of any level contains the given text.
    bool Contains(const std::string& text) const;
    void Clear() { entries_.clear(); }
    // Echo every line to stderr (window mode) or none.
    void SetEcho(bool echo) { echo_ = echo; echoFrom_ = LogLevel::Line; }
    // Echo only lines of this level and above: headless runs show warnings and errors, such as
    // the saved store's, and keep the game's chatter off stderr.
    void SetEchoFrom(LogLevel level) { echo_ = true; echoFrom_ = level; }

private:
    void Add(LogLevel level, const std::string& text, const std::string& context);

    std::vector<LogEntry> entries_;
    std::set<std::string> reportedOnce_;
    bool echo_ = false;
    LogLevel echoFrom_ = LogLevel::Line;
    // Keeps a week-long soak from growing without bound; oldest lines go first.
    static constexpr size_t kMaxEntries = 10000;
};

}  // namespace qv
