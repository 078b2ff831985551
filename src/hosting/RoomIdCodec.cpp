#include "hosting/RoomIdCodec.h"

#include <algorithm>
#include <charconv>

#include "hosting/HostPlugin.h"

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A port of digits only (no sign, no blanks), 1..65535.
std::optional<std::uint16_t> ReadPort(std::string_view digits) {
    if (!AllDigits(digits)) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool HostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool Ipv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> RoomIdCodec::TunnelAddress(char server, std::string_view domain, std::uint16_t port) {
    if (domain.size() != TunnelSettings::kDomainLength || port < TunnelSettings::kLowestPublicPort)
        return std::nullopt;
    return std::string(1, server) + std::string(domain) + ":" + std::to_string(port);
}

std::optional<std::string> RoomIdCodec::RoomIdFromAddress(std::string_view address) {
    if (address.size() != kColonIndex + 1 + kPortDigits || address[kColonIndex] != ':') return std::nullopt;
    // A server that is no digit would give a room ID that no joiner can type.
    std::string_view port = address.substr(kColonIndex + 1);
    if (!AllDigits(address.substr(0, 1)) || !AllDigits(port)) return std::nullopt;
    return std::string(1, address[0]) + std::string(port);
}

HostReply RoomIdCodec::ReadHostReply(std::string_view reply) {
    if (reply == HostPlugin::kHotsPot) return {HostReply::Kind::HotsPot, {}};
    if (reply == HostPlugin::kServerError) return {HostReply::Kind::ServerError, {}};
    if (reply == HostPlugin::kVersionError) return {HostReply::Kind::VersionError, {}};
    if (auto roomId = RoomIdFromAddress(reply)) return {HostReply::Kind::RoomOpen, *roomId};
    return {HostReply::Kind::ServerError, {}};
}

std::optional<JoinAddress> RoomIdCodec::ResolveJoin(std::string_view typed, const TunnelSettings& settings) {
    if (typed.size() == kRoomIdLength) return ResolveRoomId(typed, settings);
    return ResolveHostPort(TrimBlanks(typed));
}

std::optional<JoinAddress> RoomIdCodec::ResolveRoomId(std::string_view roomId, const TunnelSettings& settings) {
    if (!AllDigits(roomId)) return std::nullopt;
    auto port = ReadPort(roomId.substr(1));
    if (!port) return std::nullopt;
    return JoinAddress{settings.ServerHost(roomId[0]), *port};
}

std::optional<JoinAddress> RoomIdCodec::ResolveHostPort(std::string_view typed) {
    std::size_t colon = typed.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = typed.substr(0, colon);
    auto port = ReadPort(typed.substr(colon + 1));
    if (!port) return std::nullopt;
    // An IPv6 address carries colons of its own, so it comes in brackets: [::1]:40000.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        if (!std::all_of(host.begin(), host.end(), Ipv6Character)) return std::nullopt;
        return JoinAddress{std::string(host), *port};
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostNameCharacter)) return std::nullopt;
    return JoinAddress{std::string(host), *port};
}
