/*
 * Checks how a seat is kept waiting for its player and handed back. Seat() records the players and
 * their tokens, Hold() starts one seat's wait, and the wait ends in a matching TryClaim() or in
 * Expired(). Times are passed in as numbers, so no test has to sleep.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "netplay/SeatHolds.h"

namespace {

TEST(SeatHolds, TokensAre128RandomBitsInHexAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string t = SeatHolds::NewToken();
        // Each hex digit carries 4 bits, so 32 digits make 128.
        ASSERT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        seen.insert(t);
    }
    // The set drops duplicates, so one repeated token would leave 199.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(SeatHolds, TokensCompareWhole) {
    EXPECT_TRUE(SeatHolds::SameToken("a1b2", "a1b2"));
    EXPECT_FALSE(SeatHolds::SameToken("a1b2", "a1b3"));
    EXPECT_FALSE(SeatHolds::SameToken("a1b2", "a1b"));
    EXPECT_FALSE(SeatHolds::SameToken("", "")) << "no secret matches no secret";
}

class Held : public ::testing::Test {
protected:
    void SetUp() override { holds.Seat({{1, 1, "Ann", "tokenA"}, {2, 2, "Bob", "tokenB"}}); }
    SeatHolds holds;
};

TEST_F(Held, OnlyTheSeatsOwnNameTokenAndNumberTakeItBack) {
    SeatHolds::Held out;
    EXPECT_EQ(holds.TryClaim("Ann", "tokenA", 1, out), SeatHolds::Claim::NothingHeld);
    EXPECT_FALSE(holds.Hold(3, nullptr, 0, 10)) << "connection 3 holds no seat";
    ASSERT_TRUE(holds.Hold(1, nullptr, 0, 10));
    struct Row {
        const char* name;
        const char* token;
        int connection;
        SeatHolds::Claim claim;
    };
    // Each row gets one thing wrong. Bob's name and token are right, but only Ann's seat is held,
    // so his name is not found.
    for (const Row& r : {Row{"Eve", "tokenA", 1, SeatHolds::Claim::NoSuchName},
                         Row{"Ann", "", 1, SeatHolds::Claim::WrongToken},
                         Row{"Ann", "tokenB", 1, SeatHolds::Claim::WrongToken},
                         Row{"Bob", "tokenB", 2, SeatHolds::Claim::NoSuchName},
                         Row{"Ann", "tokenA", 3, SeatHolds::Claim::WrongNumber}}) {
        EXPECT_EQ(holds.TryClaim(r.name, r.token, r.connection, out), r.claim) << r.name << " " << r.token;
        EXPECT_TRUE(holds.AnyHeld()) << "a refused claim leaves the seat waiting";
    }
    ASSERT_EQ(holds.TryClaim("Ann", "tokenA", 1, out), SeatHolds::Claim::Taken);
    EXPECT_EQ(out.seated.seat, 1);
    EXPECT_FALSE(holds.AnyHeld());
    EXPECT_EQ(holds.TryClaim("Ann", "tokenA", 1, out), SeatHolds::Claim::NothingHeld) << "taken once";
}

TEST_F(Held, ASeatWaitsItsTimeAndNoLonger) {
    // Held at 100 for 60, so the wait ends at 160: nothing expires at 159.9, and 160 itself
    // already counts.
    ASSERT_TRUE(holds.Hold(2, nullptr, 100, 60));
    EXPECT_TRUE(holds.Expired(159.9).empty());
    const auto gone = holds.Expired(160);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].seated.name, "Bob");
    // Expired() also removes what it returns, so a seat is reported gone once.
    EXPECT_FALSE(holds.AnyHeld());
    // A new match forgets the old seats and their secrets.
    holds.Seat({});
    EXPECT_EQ(holds.TokenOf(1), nullptr);
    EXPECT_FALSE(holds.Hold(1, nullptr, 0, 10));
}

}  // namespace
