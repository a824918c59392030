/*
 * Keeps log entries in a bounded list in memory and can copy them to stderr. Each level goes
 * through Add, which makes room, stores and then echoes; ErrorOnce filters repeats before they get
 * that far.
 */
#include "platform/log.h"

#include <cstdio>

namespace qv {

void Log::Line(const std::string& text, const std::string& context) { Add(LogLevel::Line, text, context); }
void Log::Warning(const std::string& text, const std::string& context) { Add(LogLevel::Warning, text, context); }
void Log::Error(const std::string& text, const std::string& context) { Add(LogLevel::Error, text, context); }

// The set of reported errors outlives Clear and trimming, so a repeat stays silent even when its
// first entry is gone.
void Log::ErrorOnce(const std::string& text, const std::string& context) {
    if (reportedOnce_.insert(context + '\n' + text).second) Error(text, context);
}

bool Log::Contains(const std::string& text) const {
    for (const LogEntry& entry : entries_)
        if (entry.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::Add(LogLevel level, const std::string& text, const std::string& context) {
    // At 10000 entries the oldest 1000 go together, so the cost of shifting the rest is paid once
    // per 1000 lines.
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 10);
    entries_.push_back({level, text, context});
    if (echo_ && level >= echoFrom_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        if (context.empty())
            std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
        else
            std::fprintf(stderr, "%s%s (%s)\n", prefix, text.c_str(), context.c_str());
    }
}

}  // namespace qv
