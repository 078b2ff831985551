#pragma once
// This machine's address on its local network, which the hosting dialog shows next to the port
// in "direct" mode so that players on the same network can type HOST:PORT.
#include <cstdint>
#include <string>
#include <vector>

class LanAddress {
public:
    struct Interface {
        std::string name;
        std::uint32_t ipv4 = 0;  // host byte order
        bool up = false;
        bool loopback = false;
    };

    static constexpr char kFallback[] = "127.0.0.1";

    // The best address of this machine's interfaces, or the fallback when none serves.
    static std::string Find();

    // The address players on the same network most likely reach: an interface that is up and not
    // the loopback, a private network's address before a public one, a self-assigned (link-local)
    // one last; among equals, the first listed.
    static std::string Choose(const std::vector<Interface>& interfaces);

    static std::vector<Interface> List();
    static std::string Dotted(std::uint32_t ipv4);
};
