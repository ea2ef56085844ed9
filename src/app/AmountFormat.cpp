/*
 * Turns signed 64-bit amounts into display text, either grouped by four digits or shortened with a
 * unit word. The shortened forms choose their unit by counting decimal digits, and the word is
 * looked up in the string file.
 */
#include "app/AmountFormat.h"

#include <cstdio>
#include <vector>

#include "app/StringFile.h"

namespace {

constexpr const char* kRewardStrings = "getAward/getRewardStrings.xml";

std::string unitWord(const char* key) {
    return stringFileText(kRewardStrings, key);
}

// Negates in unsigned arithmetic, so even the smallest int64_t, which has no positive counterpart,
// yields its magnitude.
uint64_t magnitude(int64_t value) {
    return value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
}

int decimalDigits(int64_t value) {
    int digits = 0;
    for (; value != 0; value /= 10) ++digits;
    return digits;
}

std::string printLongLong(const char* format, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string getPutMoneyStringByInt(int64_t amount) {
    // Zero would leave groups empty, and back() needs an element.
    if (amount == 0) return "0";
    std::vector<long long> groups;  // least significant first
    for (uint64_t rest = magnitude(amount); rest != 0; rest /= 10000) {
        groups.push_back(static_cast<long long>(rest % 10000));
    }
    std::string text = amount < 0 ? "-" : "";
    text += printLongLong("%lld", groups.back());
    // Lower groups are zero-padded to keep their place: 10005 splits into 5 and 1 and prints as
    // "1,0005".
    for (size_t i = groups.size() - 1; i-- > 0;) text += printLongLong(",%04lld", groups[i]);
    return text;
}

std::string getStringByIntNum(int64_t amount) {
    const int digits = decimalDigits(amount);
    if (digits <= 6) return getPutMoneyStringByInt(amount);
    if (digits <= 8) return printLongLong("%lld", amount / 10000) + unitWord("tenThousand");
    if (digits <= 12) return printLongLong("%lld", amount / 100000000) + unitWord("hundredMillion");
    return printLongLong("%lld", amount / 1000000000000) + unitWord("billion");
}

std::string getStringByScore(int64_t amount) {
    std::vector<int> digits;  // index 0 is the least significant
    for (uint64_t rest = magnitude(amount); rest != 0; rest /= 10)
        digits.push_back(static_cast<int>(rest % 10));
    const std::string sign = amount < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // Zero has no digits, so it also ends here, as "0".
    if (count <= 4) return sign + printLongLong("%lld", static_cast<long long>(magnitude(amount)));

    const int unit = count <= 8 ? 4 : count <= 12 ? 8 : 12;
    const char* word = count <= 8 ? "tenThousand" : count <= 12 ? "hundredMillion" : "billion";
    // Stops at the unit, so only fractional zeros are dropped: 100500 has lowest 2 and gives
    // "10.05", while 1000000 stops at 4 and gives "100" with no point.
    int lowest = 0;
    while (lowest < unit && digits[lowest] == 0) ++lowest;

    std::string text = sign;
    for (int i = count - 1; i >= lowest; --i) {
        if (i == unit - 1) text += ".";
        text += printLongLong("%lld", digits[i]);
    }
    return text + unitWord(word);
}
