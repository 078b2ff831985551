#pragma once
// The preset dictionary of every connection's deflate stream: the self-description of each kind
// of batch the game sends (a one-record batch of each, written by the batches' own writer, so it
// cannot drift from what goes out). The kinds sent most come last, where deflate reaches them
// most cheaply.
#include <cstdint>
#include <vector>

class App;

namespace BatchDictionary {

std::vector<std::uint8_t> Bytes();
// Gives the dictionary to the App's host and client transports; every App that plays online
// installs it before it listens or connects, or its peers cannot read its frames.
void Install(App& app);

}  // namespace BatchDictionary
