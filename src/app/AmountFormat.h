#pragma once

#include <cstdint>
#include <string>

// Text forms of scores and gold amounts. The unit words for 10^4, 10^8 and 10^12
// come from "getAward/getRewardStrings.xml" (keys "tenThousand", "hundredMillion",
// "billion"), read on every call; a missing key is an empty word.

// Groups of four digits: 12345678 -> "1234,5678", -999 -> "-999".
std::string getPutMoneyStringByInt(int64_t amount);
// Up to 6 digits as getPutMoneyStringByInt; 7-8 digits in tenThousand, 9-12 in
// hundredMillion, more in billion, truncated: 1234567 -> "123" + tenThousand.
std::string getStringByIntNum(int64_t amount);
// Up to 4 digits as they are, else a decimal in the largest unit with trailing
// zeros dropped: 123456 -> "12.3456" + tenThousand, 120000 -> "12" + tenThousand.
// A negative amount is its magnitude's form after "-".
std::string getStringByScore(int64_t amount);
