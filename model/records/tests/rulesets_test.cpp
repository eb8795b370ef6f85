// The table of rule sets as its callers ask it: by the header's byte, and by a wider number that no
// byte holds.
#include "model/records/rulesets.h"

#include <gtest/gtest.h>

TEST(RuleSets, InternationalCalculationMethods) {
    for (int method = 0; method <= 255; ++method) {
        const bool international = method == 2 || method == 6;
        EXPECT_EQ(isInternationalCalcMethod(static_cast<byte>(method)), international) << method;
    }
}

TEST(RuleSets, SecondLanguageForEveryMethodButTheNationalOnes) {
    for (int method = 0; method <= 255; ++method) {
        const bool expected = !(method == 0 || method == 1 || method == 3 || method == 7 || method == 8);
        EXPECT_EQ(ruleSetOf(static_cast<byte>(method)).secondLanguage, expected) << method;
    }
}

// A file may hold any byte; only the methods of the table are rule sets of this program, and every
// other number, also one that a byte would cut down to a known method, answers as an unknown one.
TEST(RuleSets, MethodsOutsideTheTableAnswerAsUnknown) {
    for (int method = 0; method <= 255; ++method) {
        EXPECT_EQ(isKnownRuleSet(method), method <= 10) << method;
        EXPECT_EQ(&ruleSetOf(method) == &kUnknownRuleSet, method > 10) << method;
    }
    for (int method : {-1, 256 + 6, 256 + 8}) {
        EXPECT_FALSE(isKnownRuleSet(method)) << method;
        EXPECT_EQ(&ruleSetOf(method), &kUnknownRuleSet) << method;
        EXPECT_FALSE(isInternationalCalcMethod(method)) << method;
    }
}
