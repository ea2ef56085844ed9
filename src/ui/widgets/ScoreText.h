#pragma once

#include <cstdint>
#include <string>

// The score style of labels: from 10^8 up in units of 亿, from 10^4 up in units
// of 万 (no sign shown in either), below that the exact integer. `decimals` 0, 1
// and 2 give that many decimals, any other value four. With `withSign` the text
// is preceded by "+" for a score >= 0 and by "-" for a negative one, shown once.
std::string formatScoreText(int64_t score, int decimals, bool withSign);
