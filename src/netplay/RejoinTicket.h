#pragma once
// A client's way back into its match: the secret the host gave its seat, with the host's address
// and the name it played under. Kept in memory only (never written, never logged), for that room
// only: joining any other address, the match ending or the player leaving by choice forgets it.
#include <string>

class App;

class RejoinTicket {
public:
    static RejoinTicket& Of(App& app);

    void Keep(std::string address, std::string name, std::string token);
    void Forget();
    // The ticket for a join of `address`, or nullptr.
    const RejoinTicket* For(const std::string& address) const;
    const std::string& name() const { return name_; }
    const std::string& token() const { return token_; }

private:
    std::string address_;
    std::string name_;
    std::string token_;
};
