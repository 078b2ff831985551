#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

#include "platform/core/App.h"

void MemoryLogSink::Add(spdlog::level::level_enum level, std::string text) {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 4);
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> MemoryLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool MemoryLogSink::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t MemoryLogSink::Count(spdlog::level::level_enum level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

namespace {

class ForwardingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ForwardingSink(std::shared_ptr<MemoryLogSink> target) : target_(std::move(target)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        target_->Add(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    std::shared_ptr<MemoryLogSink> target_;
};

}  // namespace

std::shared_ptr<spdlog::logger> MakeAppLogger(const std::string& name, std::shared_ptr<MemoryLogSink> sink,
                                              bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<ForwardingSink>(std::move(sink)));
    if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%n] [%^%l%$] %v");
    logger->set_level(spdlog::level::debug);
    return logger;
}

spdlog::logger& Logger() {
    if (App* app = App::CurrentOrNull()) return app->Logger();
    static auto fallback = [] {
        auto l = std::make_shared<spdlog::logger>("carrom", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        return l;
    }();
    return *fallback;
}
