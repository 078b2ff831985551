#pragma once
// The record of the last sign-in, "/data.bin" in the data folder: an [MS-NRBF] stream whose root
// object is one string, written anew at every sign-in and read by nothing in the game.
//
//   header (root 1, header id -1, version 1.0) | string [1] "name:<name> email:<email>" | end
//
// It never holds the password or the token.
#include <cstdint>
#include <string>
#include <vector>

class SignInRecord {
public:
    static constexpr char kFileName[] = "data.bin";

    static std::vector<std::uint8_t> Bytes(const std::string& playerName, const std::string& email);
    // Replaces the file in `dataDir` whole; false (and logged) when it cannot.
    static bool Write(const std::string& dataDir, const std::string& playerName, const std::string& email);
};
