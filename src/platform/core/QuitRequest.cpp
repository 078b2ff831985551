#include "platform/core/QuitRequest.h"

#include "platform/core/App.h"

QuitRequest& QuitRequest::Of(App& app) { return app.Service<QuitRequest>(); }

void QuitRequest::Request(const std::string& reason) {
    if (requested_) return;
    requested_ = true;
    Log::Info("Quit requested: {}", reason);
}

void QuitRequest::HoldClose(const void* holder, std::function<bool()> ask) {
    ReleaseClose(holder);
    holds_.emplace_back(holder, std::move(ask));
}

void QuitRequest::ReleaseClose(const void* holder) {
    std::erase_if(holds_, [holder](const auto& h) { return h.first == holder; });
}

bool QuitRequest::AskBeforeClosing() {
    // A copy: a holder may let go while it answers.
    const auto holds = holds_;
    for (auto it = holds.rbegin(); it != holds.rend(); ++it)
        if (it->second && it->second()) return true;
    return false;
}
