/*
 * Runs the three amount formatters, one that only groups digits and two that shorten large amounts
 * with a unit word. The fixture points the resource root at a folder with a dictionary before each
 * test. The unit words are looked up below that root, so the last test can switch folders and see
 * the numbers without them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AmountFormat.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace {

// The test dictionary has "tenThousand" and "hundredMillion" but no "billion".
const std::string W = "\xE4\xB8\x87";  // 万
const std::string Y = "\xE4\xBA\xBF";  // 亿

class AmountFormatTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/app/complete");
    }
};

// Groups are counted from the right and the sign stays outside them, so -10203 gives -1,0203.
// INT64_MIN has no positive counterpart in int64_t, so a plain negation would overflow on it.
TEST_F(AmountFormatTest, GroupsOfFourDigits) {
    struct Case {
        int64_t amount;
        std::string text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {-999, "-999"},
                 {10000, "1,0000"},
                 {50000, "5,0000"},
                 {12345678, "1234,5678"},
                 {3000000000, "30,0000,0000"},
                 {-10203, "-1,0203"},
                 {INT64_MIN, "-922,3372,0368,5477,5808"}};
    for (const Case& c : cases) EXPECT_EQ(getPutMoneyStringByInt(c.amount), c.text) << c.amount;
}

// Six digits are still written in full; the seventh brings in the unit. The remainder is cut, not
// rounded: 1234567 / 10000 gives 123 and 99999999 gives 9999.
TEST_F(AmountFormatTest, ShortFormPicksTheUnitByDigitCount) {
    struct Case {
        int64_t amount;
        std::string text;
    } cases[] = {{0, "0"},
                 {999999, "99,9999"},
                 {1234567, "123" + W},
                 {99999999, "9999" + W},
                 {-1234567, "-123" + W},
                 {100000000, "1" + Y},
                 {999999999999, "9999" + Y},
                 {1000000000000, "1"},  // "billion" is missing: an empty word
                 {INT64_MAX, "9223372"}};
    for (const Case& c : cases) EXPECT_EQ(getStringByIntNum(c.amount), c.text) << c.amount;
}

// Here the unit already starts at 10000. 100500 / 10000 is 10.0500, which loses its last two zeros
// but keeps the inner one.
TEST_F(AmountFormatTest, DecimalFormDropsTrailingZerosBelowTheUnit) {
    struct Case {
        int64_t amount;
        std::string text;
    } cases[] = {{0, "0"},
                 {9999, "9999"},
                 {10000, "1" + W},
                 {123456, "12.3456" + W},
                 {120000, "12" + W},
                 {100500, "10.05" + W},
                 {123000, "12.3" + W},
                 {99999999, "9999.9999" + W},
                 {250000000, "2.5" + Y},
                 {-123456, "-12.3456" + W},
                 {1500000000000, "1.5"}};
    for (const Case& c : cases) EXPECT_EQ(getStringByScore(c.amount), c.text) << c.amount;
}

TEST_F(AmountFormatTest, MissingDictionaryGivesEmptyWords) {
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/app/empty");
    EXPECT_EQ(getStringByIntNum(1234567), "123");
    EXPECT_EQ(getStringByScore(120000), "12");
}

}  // namespace
