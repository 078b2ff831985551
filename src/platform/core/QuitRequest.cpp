#include "platform/core/QuitRequest.h"

#include "platform/core/App.h"

QuitRequest& QuitRequest::Of(App& app) { return app.Service<QuitRequest>(); }

void QuitRequest::Request(const std::string& reason) {
    if (requested_) return;
    requested_ = true;
    Log::Info("Quit requested: {}", reason);
}
