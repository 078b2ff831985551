#include "hosting/PluginReplies.h"

RoomIdCallback PluginReplies::RoomIdCallbackInto() {
    return [weak = weak_from_this(), ticket = roomId.Renew()](const std::string& reply) {
        if (auto self = weak.lock()) self->roomId.Post(ticket, reply);
    };
}
