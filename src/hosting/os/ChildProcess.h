#pragma once
// A program the plugin runs beside the game (OpenSSH's client): started from an argument list
// with no shell in between, in a session of its own (so no terminal of ours is its to read, and
// a signal reaches whatever it starts in turn), with nothing on standard input and its standard
// error on a pipe for us to read. It inherits no descriptor of ours but that pipe.
//
// It must not outlive the game: a game that crashed would leave its tunnel open to nobody. Where
// util-linux's setpriv is at hand (it is on every Debian-like system), the child is started
// through it with a parent-death signal, so it gets SIGTERM when the thread that started it goes.
//
// Stopping it always reaps it, so it never lingers as a zombie.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

class ChildProcess {
public:
    // Starts `argv[0]` (a full path) with `argv` and exactly `environment` ("NAME=value" each);
    // fails, saying why, when it cannot start.
    static Result<std::unique_ptr<ChildProcess>> Start(const std::vector<std::string>& argv,
                                                       const std::vector<std::string>& environment);

    // Stops the child (with a short grace) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The read end of the child's standard error, now the caller's to read and close; -1 after
    // the first call.
    int TakeStderr();

    // SIGTERM to the child's session, up to `grace` for the child to exit, then SIGKILL; returns
    // once it is reaped. Harmless when it has already exited or been stopped.
    void Stop(std::chrono::milliseconds grace);

private:
    ChildProcess(pid_t pid, int stderrFd) : pid_(pid), stderr_(stderrFd) {}

    bool Reaped();

    pid_t pid_;
    int stderr_;
};
