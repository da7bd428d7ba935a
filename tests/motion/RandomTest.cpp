/*
 * Checks that motion::Random repeats its sequence for a given seed and stays within its ranges.
 * The generator is shared by all callers, so each test seeds it first.
 */
#include "motion/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> draws(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(motion::Random::uniform());
    return values;
}

TEST(RandomTest, OneSeedRepeatsTheSameSequence) {
    motion::Random::seed(42);
    auto first = draws(100);
    motion::Random::seed(42);
    EXPECT_EQ(first, draws(100));
    motion::Random::seed(43);
    EXPECT_NE(first, draws(100));
}

TEST(RandomTest, UniformStaysInTheHalfOpenRangeAndBetweenIncludesBothEnds) {
    motion::Random::seed(7);
    for (double u : draws(10000)) {
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    bool sawLow = false, sawHigh = false;
    // With nine possible values, 1000 draws practically must meet both ends, and the fixed seed
    // gives the same outcome on each run.
    for (int i = 0; i < 1000; ++i) {
        int n = motion::Random::between(1, 9);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 9);
        sawLow |= n == 1;
        sawHigh |= n == 9;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(motion::Random::between(5, 5), 5);
    // An upper end below the lower one yields the lower end, the first argument.
    EXPECT_EQ(motion::Random::between(5, 2), 5);
}

}  // namespace
