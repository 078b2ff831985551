#pragma once
// A real OpenSSH server on 127.0.0.1 for the tunnel's tests: a fresh host key, a throwaway
// account whose password is generated (the tunnel's token) and which also takes a generated
// client key, and sshd on a port of its own. The object's end stops sshd, ends the account's
// sessions and deletes the account, each step bounded in time. Making an account needs root;
// `CanRun` says whether this run may.
//
// It must work on any fresh Debian, PAM or not, and side by side with itself under `ctest -j`:
// - sshd runs without PAM, so nothing depends on the machine's PAM stack; without PAM sshd
//   refuses a locked account ("!" in /etc/shadow, what useradd gives) even for a key, so the
//   account is made with an unlocked field before its password is set;
// - the client key reaches sshd through a command run as root, not a file read as the account:
//   the account may be unable to reach any folder under "/" (a chroot's root made by mkdtemp is
//   0700), and its key would be refused while its password works;
// - every name is fresh (account, folder), and sshd's own port is taken by sshd itself: a port
//   another process grabbed first makes sshd fail to bind, and the rig tries another one;
// - forwards listen on IPv4 only: with IPv6 too, sshd binds a forward's port on ::1 first and
//   silently drops the 127.0.0.1 listener when another process holds that port there.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosting/os/PrivateTempDir.h"
#include "support/FreePort.h"

extern char** environ;

class SshServer {
public:
    static constexpr char kSshd[] = "/usr/sbin/sshd";
    static constexpr char kKeygen[] = "/usr/bin/ssh-keygen";

    // Root (for the account) and OpenSSH's server and key tool on this machine.
    static bool CanRun() { return geteuid() == 0 && access(kSshd, X_OK) == 0 && access(kKeygen, X_OK) == 0; }

    // `forwarding` false: a server that lets the account in but refuses every forward.
    explicit SshServer(bool forwarding = true) : forwarding_(forwarding) {
        folder_ = PrivateTempDir::Make("carrom-sshd-");
        if (!folder_) return;
        dir_ = folder_->Path();
        password_ = Random(24, "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
        if (!Keygen("host_key") || !Keygen("other_key") || !Keygen("client_key")) return;
        std::filesystem::copy_file(dir_ + "/client_key.pub", dir_ + "/authorized_keys");
        if (!MakeAccount()) return;
        // sshd's privilege separation folder; a fresh root without systemd has none.
        std::filesystem::create_directories("/run/sshd");
        StartSshd();
    }
    ~SshServer() {
        StopSshd();
        if (!accountMade_) return;
        EndSessions();
        Retry({"/usr/sbin/userdel", "-f", user_});
    }
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // Whether sshd took connections on Port() in time.
    bool Running() const { return running_; }
    std::uint16_t Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::string ClientKeyFile() const { return dir_ + "/client_key"; }
    // The server's host key as a known_hosts line, and a line of a key it does not have.
    std::string HostKeyLine() const { return "127.0.0.1 " + Read(dir_ + "/host_key.pub"); }
    std::string OtherKeyLine() const { return "127.0.0.1 " + Read(dir_ + "/other_key.pub"); }
    // What sshd said, for a failing test's message.
    std::string Log() const { return Read(dir_ + "/sshd.log"); }

    // Whether 127.0.0.1:port stops taking connections within `seconds`: a server drops a
    // forward's listener once the session's end reaches it, a moment after the client's (which
    // can be seconds on a loaded machine).
    static bool StopsAccepting(std::uint16_t port, double seconds = 15) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            asio::io_context io;
            asio::ip::tcp::socket probe(io);
            asio::error_code ec;
            probe.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port), ec);
            if (ec) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Runs `argv` with `input` on its standard input and its output thrown away; its exit code,
    // or -1 when it did not end within `seconds` (it is killed then).
    static int Run(const std::vector<std::string>& argv, const std::string& input = {}, double seconds = 10) {
        int in[2];
        if (pipe(in) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = argv;
        std::vector<char*> pointers;
        for (std::string& a : args) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        if (spawned == 0 && !input.empty()) {
            ssize_t ignored = write(in[1], input.data(), input.size());
            (void)ignored;
        }
        close(in[1]);
        if (spawned != 0) return -1;
        return Reap(pid, seconds);
    }

private:
    static std::string Random(int length, std::string_view alphabet) {
        std::random_device device;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::string text;
        for (int i = 0; i < length; ++i) text.push_back(alphabet[pick(device)]);
        return text;
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        std::string s = text.str();
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

    static int Reap(pid_t pid, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The account tools lock the password files; tests running side by side take turns.
    static bool Retry(const std::vector<std::string>& argv, const std::string& input = {}) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Run(argv, input, 20) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool Keygen(const std::string& name) {
        return Run({kKeygen, "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", dir_ + "/" + name}) == 0;
    }

    // A fresh name on every try: a try can fail because the name is taken as well as because
    // another test holds the password files. "*" is no password at all but no lock either.
    bool MakeAccount() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!accountMade_ && std::chrono::steady_clock::now() < deadline) {
            user_ = "crt" + std::to_string(getpid()) + Random(6, "abcdefghijklmnopqrstuvwxyz");
            accountMade_ = Run({"/usr/sbin/useradd", "-M", "-s", "/usr/sbin/nologin", "-p", "*", user_}, {}, 20) == 0;
            if (!accountMade_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return accountMade_ && Retry({"/usr/sbin/chpasswd"}, user_ + ":" + password_ + "\n");
    }

    // Sessions outlive the listening sshd; none may run on as a deleted account's id, which the
    // next account made can get.
    void EndSessions() const {
        struct passwd* account = getpwnam(user_.c_str());
        if (!account) return;
        const uid_t uid = account->pw_uid;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<pid_t> left = ProcessesOf(uid);
            if (left.empty()) return;
            for (pid_t pid : left) kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    static std::vector<pid_t> ProcessesOf(uid_t uid) {
        std::vector<pid_t> found;
        DIR* proc = opendir("/proc");
        if (!proc) return found;
        while (dirent* entry = readdir(proc)) {
            const std::string id = entry->d_name;
            if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
            struct stat info {};
            if (stat(("/proc/" + id).c_str(), &info) == 0 && info.st_uid == uid) found.push_back(std::stoi(id));
        }
        closedir(proc);
        return found;
    }

    void WriteConfig() {
        std::ofstream config(dir_ + "/sshd_config");
        config << "ListenAddress 127.0.0.1\n"
               << "AddressFamily inet\n"
               << "Port " << port_ << "\n"
               << "HostKey " << dir_ << "/host_key\n"
               << "PidFile " << dir_ << "/sshd.pid\n"
               << "AuthorizedKeysFile none\n"
               << "AuthorizedKeysCommand /bin/cat \"" << dir_ << "/authorized_keys\"\n"
               << "AuthorizedKeysCommandUser root\n"
               << "UsePAM no\n"
               << "PasswordAuthentication yes\n"
               << "KbdInteractiveAuthentication no\n"
               << "PermitRootLogin no\n"
               << "AllowUsers " << user_ << "\n"
               << "AllowTcpForwarding " << (forwarding_ ? "remote" : "no") << "\n"
               << "PermitTTY no\n"
               << "X11Forwarding no\n";
    }

    // sshd on a port that was free a moment ago, until one sshd says it listens: a port taken
    // in between ends that sshd ("Cannot bind any address") and the next try takes another.
    // Only sshd's own line counts, as whatever answers a connection may be someone else.
    void StartSshd() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!running_ && std::chrono::steady_clock::now() < deadline) {
            port_ = FreePort();
            WriteConfig();
            if (!SpawnSshd()) return;
            const std::string listening = "Server listening on 127.0.0.1 port " + std::to_string(port_) + ".";
            int status = 0;
            while (!running_ && std::chrono::steady_clock::now() < deadline) {
                if (waitpid(sshd_, &status, WNOHANG) == sshd_) {
                    sshd_ = -1;
                    break;
                }
                running_ = Log().find(listening) != std::string::npos;
                if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!running_) StopSshd();
    }

    // Every try's lines stay in the log, for a failing test's message.
    bool SpawnSshd() {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::string log = dir_ + "/sshd.log";
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<std::string> args{kSshd, "-D", "-e", "-f", dir_ + "/sshd_config"};
        std::vector<char*> pointers;
        for (std::string& a : args) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        if (posix_spawn(&sshd_, kSshd, &actions, nullptr, pointers.data(), environ) != 0) sshd_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        return sshd_ > 0;
    }

    void StopSshd() {
        if (sshd_ <= 0) return;
        kill(sshd_, SIGTERM);
        Reap(sshd_, 5);
        sshd_ = -1;
    }

    // How long a step that waits on other tests may take: the password files' lock, sshd's
    // start on a loaded machine.
    static constexpr std::chrono::seconds kPatience{30};

    bool forwarding_;
    // The keys, the configuration and sshd's log; removed with the server.
    std::unique_ptr<PrivateTempDir> folder_;
    std::string dir_;
    std::string user_;
    std::string password_;
    bool accountMade_ = false;
    std::uint16_t port_ = 0;
    pid_t sshd_ = -1;
    bool running_ = false;
};
