// Which of this machine's addresses the hosting dialog shows. The interface lists below are plain
// records handed to the choice: the addresses in them are classified (private, public,
// self-assigned), never dialled, and nothing here opens a socket. The public ones are from the
// range kept for documentation, but for 172.32.0.1, just past the private 172.16/12 block.
#include <gtest/gtest.h>

#include <asio/ip/address_v4.hpp>

#include <string>
#include <vector>

#include "hosting/os/LanAddress.h"

namespace {

LanAddress::Interface Up(const char* name, const char* dotted, bool loopback = false) {
    return {name, asio::ip::make_address_v4(dotted).to_uint(), true, loopback};
}
LanAddress::Interface Down(const char* name, const char* dotted) {
    auto i = Up(name, dotted);
    i.up = false;
    return i;
}

struct Row {
    const char* what;
    std::vector<LanAddress::Interface> interfaces;
    std::string chosen;
};

TEST(LanAddress, ChoosesTheAddressPlayersOnTheSameNetworkReach) {
    const std::vector<Row> rows = {
        {"nothing", {}, "127.0.0.1"},
        {"only the loopback", {Up("lo", "127.0.0.1", true)}, "127.0.0.1"},
        {"a loopback address without the flag", {Up("lo2", "127.0.0.2")}, "127.0.0.1"},
        {"home network", {Up("lo", "127.0.0.1", true), Up("eth0", "192.168.1.20")}, "192.168.1.20"},
        {"a wired link that is down", {Down("eth0", "192.168.1.20"), Up("wlan0", "10.0.0.5")}, "10.0.0.5"},
        {"private before public", {Up("eth0", "203.0.113.9"), Up("eth1", "172.16.4.2")}, "172.16.4.2"},
        {"self-assigned last", {Up("eth0", "169.254.3.4"), Up("eth1", "203.0.113.9")}, "203.0.113.9"},
        {"only self-assigned", {Up("eth0", "169.254.3.4")}, "169.254.3.4"},
        {"first of equals", {Up("eth0", "10.1.2.3"), Up("wlan0", "192.168.0.7")}, "10.1.2.3"},
        {"172.32 is not private", {Up("eth0", "172.32.0.1"), Up("eth1", "192.168.5.5")}, "192.168.5.5"},
    };
    for (const Row& row : rows) EXPECT_EQ(LanAddress::Choose(row.interfaces), row.chosen) << row.what;
}

TEST(LanAddress, FindsOneOfThisMachinesAddressesOrTheFallback) {
    std::string found = LanAddress::Find();
    asio::error_code ec;
    asio::ip::make_address_v4(found, ec);
    EXPECT_FALSE(ec) << found;
    bool listed = found == LanAddress::kFallback;
    for (const auto& i : LanAddress::List()) listed = listed || LanAddress::Dotted(i.ipv4) == found;
    EXPECT_TRUE(listed) << found;
}

}  // namespace
