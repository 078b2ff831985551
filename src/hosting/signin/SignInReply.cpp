#include "hosting/signin/SignInReply.h"

#include <utility>

void SignInReply::Post(int result, const std::string& pName, const std::string& pEmail, const std::string& pToken) {
    if (result != kSignedIn && result != kNoAccount && result != kClosed) return;
    std::lock_guard lock(mutex_);
    if (result == kSignedIn) account_ = Account{pName, pEmail, pToken};
    browserResult_ = result;
}

SignInReply::Taken SignInReply::Take() {
    std::lock_guard lock(mutex_);
    return Taken{std::exchange(browserResult_, kNothing), account_};
}

SignInReply::Account SignInReply::Stored() const {
    std::lock_guard lock(mutex_);
    return account_;
}

BrowserCallback SignInReply::CallbackInto() {
    // The password is not even captured: it ends where the plugin handed it over.
    return [weak = weak_from_this()](int result, const std::string& pName, const std::string& pEmail,
                                     const std::string&, const std::string& pToken) {
        if (auto self = weak.lock()) self->Post(result, pName, pEmail, pToken);
    };
}
