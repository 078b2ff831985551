/*
 * Both ways of closing a client go through the server's Disconnect, which gets the reason text; a
 * refusal also passes its ByeKind along.
 */
#include "platform/net/NetworkConnection.h"

#include "platform/core/GameObject.h"
#include "platform/net/NetworkServer.h"

void NetworkConnection::Disconnect() { server_.Disconnect(*this, "closed by the host", false); }

void NetworkConnection::Refuse(ByeKind kind, const std::string& reason) {
    server_.Disconnect(*this, reason, false, {}, kind);
}

std::string NetworkConnection::Describe() const {
    return "connection " + std::to_string(connectionId) + " (" + address + ")";
}
