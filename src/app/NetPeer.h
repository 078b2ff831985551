#pragma once
// A networked peer without a window, for tests and for anyone who scripts a room: hosts a room
// of two or four, or joins one by its room ID or HOST:PORT, through the same menu, hosting screen
// and lobby a player uses, in real time, and reports on standard output one JSON object per line.
#include "app/CommandLine.h"

class App;
class PeerLog;
class PeerWatch;

namespace NetPeer {

// Sets one peer up without running its clock: names the player, loads the lobby, waits (in
// frames of game time) for the menu, adds the watcher that reports on `log` (may be nullptr) and,
// with --bot, the networked bot, then hosts or joins as the command line says. Returns the
// watcher, or nullptr (with a message on standard error) when the peer cannot enter a room.
PeerWatch* Enter(App& app, const CommandLine& cmd, PeerLog* log);

// Runs until the peer's stay in its last room ends (--rounds; the host left, the room could not be
// reached) or the process is asked to stop; returns the process exit code.
int Run(App& app, const CommandLine& cmd);

// Hosts or joins as the command line says, through the menu's own operations, as the buttons do;
// false (with a message on standard error) when the menu offers no way to.
bool EnterRoom(App& app, const CommandLine& cmd);

// For a peer in a window: names the player and, once the menu is up, hosts or joins as the
// command line says, through the same buttons' operations.
void EnterWhenMenuIsUp(App& app, const CommandLine& cmd);

}  // namespace NetPeer
