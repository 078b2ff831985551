#pragma once
// The engine log. Each App owns a spdlog logger writing to stderr and to an in-memory sink that
// tests (and the on-screen error panels) can read back.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// Keeps the most recent lines; thread-safe because the host plugin's threads may log too.
class MemoryLogSink {
public:
    void Add(spdlog::level::level_enum level, std::string text);
    std::vector<LogLine> Lines() const;
    bool Contains(const std::string& fragment) const;
    std::size_t Count(spdlog::level::level_enum level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    static constexpr std::size_t kMaxLines = 4096;
};

// Creates a logger for one App that writes to stderr (unless quiet) and into `sink`.
std::shared_ptr<spdlog::logger> MakeAppLogger(const std::string& name, std::shared_ptr<MemoryLogSink> sink,
                                              bool toStderr);

// The current App's logger (a process-wide fallback when no App is current).
spdlog::logger& Logger();

namespace Log {
template <class... A>
void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().info(fmt, std::forward<A>(args)...);
}
template <class... A>
void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().warn(fmt, std::forward<A>(args)...);
}
template <class... A>
void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().error(fmt, std::forward<A>(args)...);
}
template <class... A>
void Debug(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().debug(fmt, std::forward<A>(args)...);
}
}  // namespace Log
