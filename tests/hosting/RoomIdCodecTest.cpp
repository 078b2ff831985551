#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosting/RoomIdCodec.h"

namespace {

using Kind = HostReply::Kind;

struct ReplyRow {
    std::string reply;
    Kind kind;
    std::string roomId;
};

TEST(RoomIdCodec, ReadsThePluginsReply) {
    const std::vector<ReplyRow> rows = {
        {"0.tcp.ngrok.io:13695", Kind::RoomOpen, "013695"},
        {"0.carrom.local:13695", Kind::RoomOpen, "013695"},
        {"7.carrom.local:65535", Kind::RoomOpen, "765535"},
        {"3.carrom.local:10000", Kind::RoomOpen, "310000"},
        {"HotsPot", Kind::HotsPot, ""},
        {"Server Error", Kind::ServerError, ""},
        {"VersionError", Kind::VersionError, ""},
        // What does not fit the codec opens no room.
        {"", Kind::ServerError, ""},
        {"hotspot", Kind::ServerError, ""},
        {"0.carrom.local:", Kind::ServerError, ""},
        {"0.carrom.local:1", Kind::ServerError, ""},
        {"0.carrom.local:1369", Kind::ServerError, ""},    // four-digit port: a five-character room ID
        {"0.carrom.local:136950", Kind::ServerError, ""},  // six digits
        {"0.carrom.loca:13695", Kind::ServerError, ""},    // colon at 13
        {"0.carrom.locall:13695", Kind::ServerError, ""},  // colon at 15
        {"0.carrom.local;13695", Kind::ServerError, ""},
        {"0.carrom.local:1369a", Kind::ServerError, ""},
        {"0.carrom.local:-1369", Kind::ServerError, ""},
        {"0.carrom.local: 1369", Kind::ServerError, ""},
        {"a.carrom.local:13695", Kind::ServerError, ""},  // a server nobody can type
    };
    for (const ReplyRow& row : rows) {
        HostReply read = RoomIdCodec::ReadHostReply(row.reply);
        EXPECT_EQ(read.kind, row.kind) << "reply '" << row.reply << "'";
        EXPECT_EQ(read.roomId, row.roomId) << "reply '" << row.reply << "'";
    }
}

TEST(RoomIdCodec, BuildsOnlyAddressesThatGiveASixCharacterRoomId) {
    EXPECT_EQ(RoomIdCodec::TunnelAddress('0', ".carrom.local", 13695), std::string("0.carrom.local:13695"));
    EXPECT_EQ(RoomIdCodec::TunnelAddress('0', ".carrom.local", 9999), std::nullopt);
    EXPECT_EQ(RoomIdCodec::TunnelAddress('0', ".carrom.lan", 13695), std::nullopt);
    EXPECT_EQ(RoomIdCodec::TunnelAddress('0', ".carrom.locals", 13695), std::nullopt);

    TunnelSettings settings;
    for (std::uint16_t port : {10000, 13695, 40404, 65535}) {
        for (char server : {'0', '9'}) {
            auto address = RoomIdCodec::TunnelAddress(server, settings.domain, port);
            ASSERT_TRUE(address);
            auto roomId = RoomIdCodec::RoomIdFromAddress(*address);
            ASSERT_TRUE(roomId) << *address;
            EXPECT_EQ(roomId->size(), 6u);
            auto joined = RoomIdCodec::ResolveJoin(*roomId, settings);
            ASSERT_TRUE(joined) << *roomId;
            EXPECT_EQ(joined->host, std::string(1, server) + settings.domain);
            EXPECT_EQ(joined->port, port);
        }
    }
}

struct JoinRow {
    std::string typed;
    std::optional<std::string> host;  // none: the wrong-room-ID dialog
    std::uint16_t port = 0;
};

TEST(RoomIdCodec, ResolvesWhatAJoinerTypes) {
    TunnelSettings settings;
    settings.domain = ".tcp.ngrok.io";
    settings.hosts = {{"1", "127.0.0.1"}, {"2", "lan-box"}};
    const std::vector<JoinRow> rows = {
        {"013695", "0.tcp.ngrok.io", 13695},
        {"965535", "9.tcp.ngrok.io", 65535},
        {"000080", "0.tcp.ngrok.io", 80},
        // The server character goes through the table first.
        {"113695", "127.0.0.1", 13695},
        {"240000", "lan-box", 40000},
        // Room IDs that are not six digits naming a port.
        {"065536", std::nullopt},
        {"099999", std::nullopt},
        {"000000", std::nullopt},
        {"01369", std::nullopt},
        {"0136950", std::nullopt},
        {"01369a", std::nullopt},
        {"a13695", std::nullopt},
        {"+13695", std::nullopt},
        {"-13695", std::nullopt},
        {" 13695", std::nullopt},
        {"13695 ", std::nullopt},
        {"0 3695", std::nullopt},
        {"", std::nullopt},
        // HOST:PORT, as a player on the same network reads it off the host's dialog.
        {"127.0.0.1:40000", "127.0.0.1", 40000},
        {"localhost:7777", "localhost", 7777},
        {"  host.lan:7777 ", "host.lan", 7777},
        {"[::1]:7777", "::1", 7777},
        {"[fe80::1]:65535", "fe80::1", 65535},
        {"host.lan:0", std::nullopt},
        {"host.lan:65536", std::nullopt},
        {"host.lan:+7777", std::nullopt},
        {"host.lan:77 77", std::nullopt},
        {"host.lan:", std::nullopt},
        {":7777", std::nullopt},
        {"ho st:7777", std::nullopt},
        {"::1:7777", std::nullopt},
        {"[]:7777", std::nullopt},
        {"[host]:7777", std::nullopt},
        {"host.lan", std::nullopt},
        // Six characters are a room ID, even with a colon in them.
        {"h:7777", std::nullopt},
    };
    for (const JoinRow& row : rows) {
        auto joined = RoomIdCodec::ResolveJoin(row.typed, settings);
        if (!row.host) {
            EXPECT_FALSE(joined) << "'" << row.typed << "' joins " << joined->host << ":" << joined->port;
            continue;
        }
        ASSERT_TRUE(joined) << "'" << row.typed << "' is refused";
        EXPECT_EQ(joined->host, *row.host) << "'" << row.typed << "'";
        EXPECT_EQ(joined->port, row.port) << "'" << row.typed << "'";
    }
}

}  // namespace
