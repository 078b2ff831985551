#include "hosting/os/LanAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace {

bool InBlock(std::uint32_t ip, std::uint32_t block, int prefixBits) {
    std::uint32_t mask = prefixBits == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixBits);
    return (ip & mask) == (block & mask);
}

// Lower is better; -1 never serves.
int Rank(const LanAddress::Interface& i) {
    if (!i.up || i.loopback || InBlock(i.ipv4, 0x7F000000, 8) || i.ipv4 == 0) return -1;
    if (InBlock(i.ipv4, 0xA9FE0000, 16)) return 2;  // 169.254/16: no network gave it
    if (InBlock(i.ipv4, 0x0A000000, 8) || InBlock(i.ipv4, 0xAC100000, 12) || InBlock(i.ipv4, 0xC0A80000, 16))
        return 0;
    return 1;
}

}  // namespace

std::string LanAddress::Find() { return Choose(List()); }

std::string LanAddress::Choose(const std::vector<Interface>& interfaces) {
    const Interface* best = nullptr;
    int bestRank = -1;
    for (const Interface& i : interfaces) {
        int rank = Rank(i);
        if (rank < 0) continue;
        if (!best || rank < bestRank) {
            best = &i;
            bestRank = rank;
        }
    }
    return best ? Dotted(best->ipv4) : kFallback;
}

std::vector<LanAddress::Interface> LanAddress::List() {
    std::vector<Interface> found;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) {
        Log::Warn("This machine's network addresses cannot be read: {}", std::strerror(errno));
        return found;
    }
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        found.push_back(std::move(i));
    }
    freeifaddrs(all);
    return found;
}

std::string LanAddress::Dotted(std::uint32_t ipv4) {
    return std::to_string(ipv4 >> 24) + "." + std::to_string((ipv4 >> 16) & 0xFF) + "." +
           std::to_string((ipv4 >> 8) & 0xFF) + "." + std::to_string(ipv4 & 0xFF);
}
