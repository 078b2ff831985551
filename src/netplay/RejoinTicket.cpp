/*
 * Holds one ticket per App, replaced whole by Keep and emptied by Forget; an empty token means no
 * ticket, so For then refuses even a matching address.
 */
#include "netplay/RejoinTicket.h"

#include "platform/core/App.h"

RejoinTicket& RejoinTicket::Of(App& app) { return app.Statics<RejoinTicket>(); }

void RejoinTicket::Keep(std::string address, std::string name, std::string token) {
    address_ = std::move(address);
    name_ = std::move(name);
    token_ = std::move(token);
}

void RejoinTicket::Forget() {
    address_.clear();
    name_.clear();
    token_.clear();
}

const RejoinTicket* RejoinTicket::For(const std::string& address) const {
    return !token_.empty() && address == address_ ? this : nullptr;
}
