#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hosting/TunnelSettings.h"
#include "platform/core/BuildSettings.h"
#include "support/TestApp.h"

namespace {

TunnelSettings ReadFrom(TestApp& t, const std::string& json) {
    if (!json.empty()) {
        std::filesystem::create_directories(t.dataDir());
        std::ofstream(t.dataDir() + "/" + BuildSettings::kFileName) << json;
    }
    return TunnelSettings::Read(BuildSettings::Of(t.app()));
}

TEST(TunnelSettings, WithoutAFileEverySettingTakesItsDefault) {
    TestApp t;
    TunnelSettings s = ReadFrom(t, "");
    EXPECT_EQ(s.mode, TunnelSettings::Mode::Direct);
    EXPECT_EQ(s.server, '0');
    EXPECT_EQ(s.domain, ".carrom.local");
    EXPECT_TRUE(s.DomainFits());
    EXPECT_TRUE(s.hosts.empty());
    EXPECT_EQ(s.publicPort, 0);
    EXPECT_EQ(s.gamePort, 0);
}

TEST(TunnelSettings, ReadsEverySetting) {
    TestApp t;
    TunnelSettings s = ReadFrom(t, R"({"tunnelMode": "off", "tunnelServer": "4", "tunnelDomain": ".tcp.ngrok.io",
        "tunnelHosts": {"1": "127.0.0.1", "4": "carrom.example.net"}, "tunnelPort": 40404, "gamePort": 7777})");
    EXPECT_EQ(s.mode, TunnelSettings::Mode::Off);
    EXPECT_EQ(s.server, '4');
    EXPECT_EQ(s.domain, ".tcp.ngrok.io");
    EXPECT_EQ(s.hosts, (std::map<std::string, std::string>{{"1", "127.0.0.1"}, {"4", "carrom.example.net"}}));
    EXPECT_EQ(s.publicPort, 40404);
    EXPECT_EQ(s.gamePort, 7777);
}

// Bad values are replaced and reported by the setting's name, never with the value: a host's
// address or a mistyped token must not reach the log.
TEST(TunnelSettings, BadValuesAreReplacedAndReportedWithoutTheirValue) {
    TestApp t;
    TunnelSettings s = ReadFrom(t, R"({"tunnelMode": "SECRET-MODE", "tunnelServer": "SECRET-SERVER",
        "tunnelDomain": "SECRET-DOMAIN-TOO-LONG",
        "tunnelHosts": {"1": "SECRET-HOST-KEPT", "22": "SECRET-HOST-A", "3": 5, "5": ""},
        "tunnelPort": 8080, "gamePort": "7777"})");
    EXPECT_EQ(s.mode, TunnelSettings::Mode::Unknown);
    EXPECT_EQ(s.server, '0');
    EXPECT_FALSE(s.DomainFits());
    EXPECT_EQ(s.hosts, (std::map<std::string, std::string>{{"1", "SECRET-HOST-KEPT"}}));
    EXPECT_EQ(s.publicPort, 0);
    EXPECT_EQ(s.gamePort, 0);
    for (const char* key : {"tunnelMode", "tunnelServer", "tunnelDomain", "tunnelHosts", "tunnelPort", "gamePort"})
        EXPECT_TRUE(t->LogSink().Contains(key)) << key << " is not reported";
    EXPECT_FALSE(t->LogSink().Contains("SECRET"));
    EXPECT_FALSE(t->LogSink().Contains("7777"));
}

TEST(TunnelSettings, PortsOutsideTheirRangeFallBackToAnyFreePort) {
    const std::pair<const char*, std::uint16_t> rows[] = {
        {R"({"gamePort": 65535, "tunnelPort": 10000})", 65535},
        {R"({"gamePort": 65536, "tunnelPort": 9999})", 0},
        {R"({"gamePort": -1, "tunnelPort": 65536})", 0},
        {R"({"gamePort": 1.5, "tunnelPort": 1.5})", 0},
        {R"({"gamePort": 18446744073709551615, "tunnelPort": -5})", 0},
    };
    for (const auto& [json, expected] : rows) {
        TestApp t;
        TunnelSettings s = ReadFrom(t, json);
        EXPECT_EQ(s.gamePort, expected) << json;
        EXPECT_EQ(s.publicPort, expected == 0 ? 0 : 10000) << json;
    }
}

}  // namespace
