#include "platform/net/NetworkConnection.h"

#include "platform/core/GameObject.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"

NetworkIdentity* NetworkConnection::identity() const {
    GameObject* p = playerObject();
    return p ? p->GetComponent<NetworkIdentity>() : nullptr;
}

void NetworkConnection::Disconnect() { server_.Disconnect(*this, "closed by the host", false); }

std::string NetworkConnection::Describe() const {
    return "connection " + std::to_string(connectionId) + " (" + address + ")";
}
