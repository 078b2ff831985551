#include "hosting/os/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool SystemBrowser::Openable(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A host, however short, before any path.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool SystemBrowser::Open(const std::string& address) {
    if (!Openable(address)) {
        // The address may be anything a settings file holds; it is not echoed.
        Log::Warn("The sign-up page is not opened: its address is no http:// or https:// address");
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("The system browser cannot be started (xdg-open: {})", std::strerror(error));
        return false;
    }
    Log::Info("The sign-up page opens in the system browser");
    // xdg-open hands the page to the browser and ends; somebody has to reap it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
