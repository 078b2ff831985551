#pragma once
// Which IPv4 addresses of this machine a TCP port listens on, read from the kernel's table of
// sockets: nothing is sent anywhere to find out.
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

inline std::set<std::string> ListeningAddresses(std::uint16_t port) {
    constexpr char kListen[] = "0A";
    std::set<std::string> found;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        if (!(fields >> slot >> local >> remote >> state) || state != kListen) continue;
        const auto colon = local.find(':');
        if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port) continue;
        // The address as it lies in memory, in network order, printed as a host-order number.
        const unsigned long raw = std::stoul(local.substr(0, colon), nullptr, 16);
        std::string dotted;
        for (int octet = 0; octet < 4; ++octet)
            dotted += (octet ? "." : "") + std::to_string((raw >> (8 * octet)) & 0xff);
        found.insert(dotted);
    }
    return found;
}
