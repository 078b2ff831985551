#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

Result<int> Half(int n) {
    if (n % 2 != 0) return Result<int>::Failure(std::to_string(n) + " is odd");
    return n / 2;
}

}  // namespace

TEST(Result, SuccessHoldsTheValueAndNoWords) {
    const Result<int> r = Half(8);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Value(), 4);
    EXPECT_TRUE(r.Error().empty());
    EXPECT_TRUE(r.AsStatus());
}

TEST(Result, FailureHoldsTheWordsAndADefaultValue) {
    const Result<int> r = Half(7);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Error(), "7 is odd");
    EXPECT_EQ(r.Value(), 0);
    const Status s = r.AsStatus();
    EXPECT_FALSE(s);
    EXPECT_EQ(s.Error(), "7 is odd");
}

TEST(Result, AFailureWithoutWordsStillFails) {
    EXPECT_FALSE(Status::Failure(""));
    EXPECT_FALSE(Status::Failure("").Error().empty());
    EXPECT_FALSE(Result<std::vector<int>>::Failure(""));
    EXPECT_TRUE(Status::Success());
    EXPECT_TRUE(Status::Success().Error().empty());
}

TEST(Result, CarriesAMoveOnlyValueOut) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(5);
    ASSERT_TRUE(r);
    std::unique_ptr<int> taken = std::move(r).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}
