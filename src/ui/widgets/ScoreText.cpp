#include "ui/widgets/ScoreText.h"

#include <cmath>
#include <cstdio>

#include "ui/layout/JsonOptions.h"

namespace {

std::string inUnits(float value, int decimals, const char* unit) {
    char buffer[64];
    switch (decimals) {
        case 0:
            // Whole units; values past the int range are printed in 64 bits rather than wrapped.
            std::snprintf(buffer, sizeof buffer, "%lld%s", static_cast<long long>(std::trunc(value)), unit);
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "%0.1f%s", value, unit);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "%0.2f%s", value, unit);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%0.4f%s", value, unit);
            break;
    }
    return buffer;
}

std::string plainScore(int64_t score, int decimals) {
    float magnitude = std::fabs(static_cast<float>(score));
    if (magnitude >= 100000000.0f) return inUnits(magnitude / 100000000.0f, decimals, "亿");
    if (magnitude >= 10000.0f) return inUnits(magnitude / 10000.0f, decimals, "万");
    return std::to_string(score);
}

}  // namespace

std::string formatScoreText(int64_t score, int decimals, bool withSign) {
    std::string text = plainScore(score, decimals);
    if (!withSign) return text;
    if (score >= 0) return "+" + text;
    return text.front() == '-' ? text : "-" + text;
}
