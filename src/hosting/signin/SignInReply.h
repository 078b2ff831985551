#pragma once
// What the sign-in callback leaves for the main loop: the account of the last successful sign-in
// of this run and the result waiting to be acted on. The callback stores the account, then the
// result; the main loop takes the result with the account as it stands, both under one lock, so it
// never sees a result without the values that came with it.
//
// Result 1 (signed in) replaces the account; result 2 (no account) leaves it as it is, so a 1
// followed by a 2 before the main loop looks runs the no-account path with the account of the 1.
// The password is never kept. Shared-owned, as PluginReplies is: a callback that outlives the
// sign-in drops what it is told.
#include <memory>
#include <mutex>
#include <string>

#include "hosting/HostPlugin.h"

class SignInReply : public std::enable_shared_from_this<SignInReply> {
public:
    static constexpr int kNothing = 0;
    static constexpr int kSignedIn = 1;
    static constexpr int kNoAccount = 2;
    // The player closed the sign-in without either: nothing is configured or stored.
    static constexpr int kClosed = 3;

    struct Account {
        std::string playerName;
        std::string email;
        // A secret: never logged.
        std::string token;
    };
    struct Taken {
        int browserResult = kNothing;
        Account account;
    };

    // Any thread. Results other than kSignedIn, kNoAccount and kClosed are ignored.
    void Post(int result, const std::string& pName, const std::string& pEmail, const std::string& pToken);
    // Main loop: the waiting result (kNothing when none), which no longer waits afterwards.
    Taken Take();
    Account Stored() const;

    // A callback for the plugin that posts here, from any thread, while this lives.
    BrowserCallback CallbackInto();

private:
    mutable std::mutex mutex_;
    Account account_;
    int browserResult_ = kNothing;
};
