/*
 * Checks how tunnel settings and ssh host keys are read from text, and what replaces values that
 * can't be used. ReadFrom writes JSON into a TestApp's data directory and reads it back as
 * TunnelSettings through BuildSettings, so the file has to be complete before the read. Host keys
 * are parsed line by line and then from a file, while the joining test fills in the host table
 * itself and compares ServerHost with RoomIdCodec.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hosting/tunnel/SshHostKey.h"
#include "hosting/tunnel/TunnelSettings.h"
#include "platform/core/BuildSettings.h"
#include "hosting/RoomIdCodec.h"
#include "support/TestApp.h"

namespace {

// With an empty `json` no file is written, which is how the defaults are reached.
TunnelSettings ReadFrom(TestApp& t, const std::string& json) {
    if (!json.empty()) {
        std::filesystem::create_directories(t.dataDir());
        // The stream is a temporary that closes at the end of this statement, so the JSON is on
        // disk before Read looks for it.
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
    EXPECT_EQ(s.sshPort, 22);
    EXPECT_TRUE(s.sshUser.empty());
    EXPECT_TRUE(s.sshKeyFile.empty());
    EXPECT_TRUE(s.sshHostKey.empty());
    EXPECT_EQ(s.openTimeout, std::chrono::seconds(15));
}

constexpr char kKey[] = "AAAAC3NzaC1lZDI1NTE5AAAAIBwYJNiaBcmYJZ6r4HXsuocMjLLr3CFBAmzjBpMWrEfv";

TEST(TunnelSettings, ReadsTheSshServersSettings) {
    TestApp t;
    TunnelSettings s = ReadFrom(t, std::string(R"({"tunnelMode": "ssh", "tunnelSshPort": 2222, "tunnelUser": "carrom",
        "tunnelKeyFile": "/keys/id_ed25519", "tunnelTimeoutSeconds": 3,
        "tunnelHostKey": "tunnel.example.net,203.0.113.5 ssh-ed25519 )") + kKey + R"( a comment"})");
    EXPECT_EQ(s.mode, TunnelSettings::Mode::Ssh);
    EXPECT_EQ(s.sshPort, 2222);
    EXPECT_EQ(s.sshUser, "carrom");
    EXPECT_EQ(s.sshKeyFile, "/keys/id_ed25519");
    EXPECT_EQ(s.sshHostKey, std::string("ssh-ed25519 ") + kKey) << "host names and comment are dropped";
    EXPECT_EQ(s.openTimeout, std::chrono::seconds(3));
}

// The server the tunnel logs in to is the one joiners reach: the same table, the same domain rule.
TEST(TunnelSettings, TheServerCharacterNamesTheSameHostForHostingAndJoining) {
    // No file is read here, so the default domain applies: '1' is in the table and gives its
    // address, '0' is not and becomes the character followed by the domain.
    TunnelSettings s;
    s.hosts = {{"1", "127.0.0.1"}};
    EXPECT_EQ(s.ServerHost('1'), "127.0.0.1");
    EXPECT_EQ(s.ServerHost('0'), "0.carrom.local");
    for (char server : {'0', '1'}) {
        // The first character of a room id picks the server, so "041215" must lead to
        // 0.carrom.local and "141215" to 127.0.0.1.
        std::string roomId = std::string(1, server) + "41215";
        auto joined = RoomIdCodec::ResolveJoin(roomId, s);
        ASSERT_TRUE(joined) << roomId;
        EXPECT_EQ(joined->host, s.ServerHost(server));
    }
}

TEST(SshHostKey, TakesKnownHostsAndPublicKeyLinesOrAFileOfThem) {
    const std::string key = std::string("ssh-ed25519 ") + kKey;
    // The flag says whether the line must yield a key. Host names before the type are optional and
    // may be bracketed or hashed; blanks, line endings and a comment around the key do no harm. A
    // leading @ marker or # refuses the whole line even though a good key follows.
    const std::pair<std::string, bool> lines[] = {
        {"[tunnel.example.net]:2222 " + key, true},
        {"|1|aGFzaGVk|c2FsdA== " + key, true},
        {key + " root@server", true},
        {"\t" + key + "\r\n", true},
        {"ecdsa-sha2-nistp256 " + std::string(kKey), true},
        {"@revoked * " + key, false},
        {"@cert-authority *.example.net " + key, false},
        {"# " + key, false},
        {"tunnel.example.net ssh-ed25519", false},
        {"tunnel.example.net ssh-ed25519 not*base64*at*all*but*long*enough*yes", false},
        {"tunnel.example.net unknown-type " + std::string(kKey), false},
        {"ssh-ed25519 short", false},
        {"", false},
    };
    for (const auto& [line, fine] : lines) {
        std::optional<SshHostKey> read = SshHostKey::FromLine(line);
        EXPECT_EQ(read.has_value(), fine) << line;
        // The ecdsa row carries the same base64 under another type, so it can't equal `key`; in
        // the other rows whatever stood around the key must be gone.
        if (read && line.find("ecdsa") == std::string::npos) {
            EXPECT_EQ(read->type + " " + read->base64, key) << line;
        }
    }

    TestApp t;
    std::filesystem::create_directories(t.dataDir());
    const std::string path = t.dataDir() + "/server_keys";
    // The usable line comes last, so a reader that stopped at the first line or accepted the
    // revoked ssh-rsa key would fail the comparison below.
    std::ofstream(path) << "# the tunnel server\n\n@revoked * ssh-rsa " << kKey << "\n127.0.0.1 " << key << "\n";
    std::optional<SshHostKey> fromFile = SshHostKey::FromSetting(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->type + " " + fromFile->base64, key) << "comments and marked lines are passed over";
    EXPECT_FALSE(SshHostKey::FromSetting(t.dataDir() + "/missing"));
    EXPECT_FALSE(SshHostKey::FromSetting(t.dataDir()));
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
        "tunnelPort": 8080, "gamePort": "7777", "tunnelSshPort": 70000, "tunnelUser": "-oProxyCommand=SECRET",
        "tunnelHostKey": "SECRET-KEY not a key", "tunnelTimeoutSeconds": 0})");
    // An unrecognised mode becomes Unknown, not Direct, which is what an absent setting gives.
    EXPECT_EQ(s.mode, TunnelSettings::Mode::Unknown);
    EXPECT_EQ(s.server, '0');
    EXPECT_FALSE(s.DomainFits());
    // Entries are judged one by one: "22" is two characters long, "3" holds a number and "5" is
    // empty, so only "1" stays.
    EXPECT_EQ(s.hosts, (std::map<std::string, std::string>{{"1", "SECRET-HOST-KEPT"}}));
    EXPECT_EQ(s.publicPort, 0);
    EXPECT_EQ(s.gamePort, 0);
    EXPECT_EQ(s.sshPort, 22);
    EXPECT_TRUE(s.sshUser.empty()) << "a user that ssh could read as an option";
    EXPECT_TRUE(s.sshHostKey.empty());
    EXPECT_EQ(s.openTimeout, std::chrono::seconds(15));
    for (const char* key : {"tunnelMode", "tunnelServer", "tunnelDomain", "tunnelHosts", "tunnelPort", "gamePort",
                            "tunnelSshPort", "tunnelUser", "tunnelHostKey", "tunnelTimeoutSeconds"})
        EXPECT_TRUE(t->LogSink().Contains(key)) << key << " is not reported";
    EXPECT_FALSE(t->LogSink().Contains("SECRET"));
    // The gamePort value lacks the SECRET mark, so the check above would not notice it in the log.
    EXPECT_FALSE(t->LogSink().Contains("7777"));
}

TEST(TunnelSettings, PortsOutsideTheirRangeFallBackToAnyFreePort) {
    // The second column is the expected game port. The first row sits on the limits, 65535 for
    // gamePort and 10000 for tunnelPort, and the second goes one past each. Cutting a number to 16
    // bits before checking its range would turn -1 and 18446744073709551615 into 65535, which the
    // later rows would catch.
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
