#include "netplay/SeatHolds.h"

#include <algorithm>
#include <random>

#include "platform/core/GameObject.h"

std::string SeatHolds::NewToken() {
    // std::random_device reads the kernel's random source on Linux (getrandom), not a seeded
    // generator: the secret cannot be guessed from the game's own seeds.
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) token.push_back(kDigits[bits & 0xf]);
    }
    return token;
}


bool SeatHolds::SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

const char* SeatHolds::Why(Claim claim) {
    switch (claim) {
        case Claim::Taken: return "it took back its seat";
        case Claim::NothingHeld: return "no seat of the match is waiting for its player";
        case Claim::NoSuchName: return "no seat waiting for its player goes by that name";
        case Claim::WrongToken: return "it named a waiting seat's player without that seat's rejoin token";
        case Claim::WrongNumber: return "its connection number is not the seat's (another connection holds it)";
    }
    return "?";
}

void SeatHolds::Seat(std::vector<Seated> seats) {
    seats_ = std::move(seats);
    held_.clear();
}

void SeatHolds::Clear() {
    seats_.clear();
    held_.clear();
}

const std::string* SeatHolds::TokenOf(int connectionId) const {
    for (const Seated& s : seats_)
        if (s.connectionId == connectionId) return &s.token;
    return nullptr;
}

bool SeatHolds::Hold(int connectionId, GameObject* player, double now, double seconds) {
    auto seated = std::find_if(seats_.begin(), seats_.end(), [&](const Seated& s) { return s.connectionId == connectionId; });
    if (seated == seats_.end()) return false;
    std::erase_if(held_, [&](const Held& h) { return h.seated.connectionId == connectionId; });
    held_.push_back(Held{*seated, Handle<GameObject>(player), now + seconds});
    return true;
}

SeatHolds::Claim SeatHolds::TryClaim(const std::string& name, const std::string& token, int connectionId, Held& out) {
    if (held_.empty()) return Claim::NothingHeld;
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.seated.name == name; });
    if (it == held_.end()) return Claim::NoSuchName;
    if (!SameToken(it->seated.token, token)) return Claim::WrongToken;
    if (it->seated.connectionId != connectionId) return Claim::WrongNumber;
    out = *it;
    held_.erase(it);
    return Claim::Taken;
}

std::vector<SeatHolds::Held> SeatHolds::Expired(double now) {
    std::vector<Held> out;
    for (auto it = held_.begin(); it != held_.end();) {
        if (now < it->until) {
            ++it;
            continue;
        }
        out.push_back(*it);
        it = held_.erase(it);
    }
    return out;
}
