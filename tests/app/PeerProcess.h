#pragma once
// A `carrom` process started by a test, whose standard output is read line by line as JSON
// events, each wait bounded in wall time. The process is stopped (TERM, then KILL) when the
// object goes, so a failing test never leaves a peer running.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

class PeerProcess {
public:
    // `errorLog` is the file the process's standard error (its log) goes to.
    explicit PeerProcess(const std::vector<std::string>& args, const std::string& errorLog = "/dev/null") {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all{CARROM_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, CARROM_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~PeerProcess() {
        Stop();
        if (fd_ >= 0) close(fd_);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Stops (SIGSTOP) or continues (SIGCONT) the process, as a frozen machine or a cut would.
    void Signal(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }

    // The first event line (from line `from` on, already read or still to come) for which `match`
    // holds, within `seconds`.
    std::optional<nlohmann::json> WaitFor(const std::function<bool(const nlohmann::json&)>& match, double seconds,
                                          std::size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::size_t seen = from;
        for (;;) {
            for (; seen < lines_.size(); ++seen)
                if (match(lines_[seen])) return lines_[seen];
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
        }
    }
    std::optional<nlohmann::json> WaitForEvent(const std::string& event, double seconds) {
        return WaitFor([&](const nlohmann::json& j) { return j.value("event", "") == event; }, seconds);
    }
    const std::vector<nlohmann::json>& Lines() const { return lines_; }
    // The latest `event` line read so far (of any event when empty), as text ("none" when there
    // is none yet): what a failing wait shows of where the peer stood.
    std::string Last(const std::string& event = {}) const {
        for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
            if (event.empty() || line->value("event", "") == event) return line->dump();
        return "none";
    }

    // Stops the process and returns its exit code (-1 when it had to be killed or never ran).
    int Stop(double graceSeconds = 5) {
        if (pid_ <= 0) return exitCode_;
        kill(pid_, SIGCONT);  // a stopped peer hears nothing until it runs again
        kill(pid_, SIGTERM);
        return Reap(graceSeconds);
    }
    // Kills the process outright, as a crash or a pulled plug would end it.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        Reap(5);
    }
    // Waits for the process to end by itself.
    int WaitExit(double seconds) { return Reap(seconds); }

private:
    // Reads what is there, waiting up to `ms`; false once the output has closed.
    bool ReadSome(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n == 0) return false;
        if (n < 0) return true;
        partial_.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos; partial_.erase(0, nl + 1)) {
            auto j = nlohmann::json::parse(partial_.substr(0, nl), nullptr, false);
            if (!j.is_discarded()) lines_.push_back(std::move(j));
        }
        return true;
    }
    int Reap(double seconds) {
        if (pid_ <= 0) return exitCode_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return exitCode_ = -1;
            }
            ReadSome(20);
        }
        pid_ = -1;
        return exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int exitCode_ = -1;
    std::string partial_;
    std::vector<nlohmann::json> lines_;
};
