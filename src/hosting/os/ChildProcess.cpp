#include "hosting/os/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

constexpr char kSetpriv[] = "/usr/bin/setpriv";

// Frees the spawn attributes and file actions however Start leaves.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::Start(const std::vector<std::string>& argv,
                                                          const std::vector<std::string>& environment) {
    using Started = Result<std::unique_ptr<ChildProcess>>;
    if (argv.empty()) return Started::Failure("no program named");
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return Started::Failure(std::strerror(errno));
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDERR_FILENO);
    // The game's own sockets (its transport's listener among them) must not live on in the child.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    // The game may ignore SIGPIPE or block signals on its threads; the child starts with neither.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> args, env = environment;
    if (access(kSetpriv, X_OK) == 0) args = {kSetpriv, "--pdeathsig", "TERM", "--"};
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<char*> argPointers = Pointers(args), envPointers = Pointers(env);
    pid_t pid = -1;
    int result = posix_spawn(&pid, args[0].c_str(), &setup.actions, &setup.attributes, argPointers.data(),
                             envPointers.data());
    close(pipeFds[1]);
    if (result != 0) {
        close(pipeFds[0]);
        return Started::Failure(std::strerror(result));
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeFds[0]));
}

ChildProcess::~ChildProcess() {
    Stop(std::chrono::milliseconds(500));
    if (stderr_ >= 0) close(stderr_);
}

int ChildProcess::TakeStderr() {
    int fd = stderr_;
    stderr_ = -1;
    return fd;
}

bool ChildProcess::Reaped() {
    if (pid_ <= 0) return true;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return false;
    // Reaped now, or not ours to reap any more (ECHILD): either way it is gone.
    pid_ = -1;
    return true;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (Reaped()) return;
    // The whole session: the child and whatever it started (a password helper) go together.
    // Until it is reaped its id cannot name anybody else's group.
    kill(-pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Reaped()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}
