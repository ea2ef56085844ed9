#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Locale-independent conversions between numbers and the text that data files
// and the settings store hold.
struct NumberText {
    // Leading blanks and a sign are allowed and the digits may be followed by
    // other text ("12px" gives 12), as the client's atoi-style reads expect.
    // Nothing when no digit follows or the value does not fit.
    static std::optional<int64_t> parseInteger(std::string_view text);
    // The same leniency for decimal reals ("1.5", "-2e3", ".5"); no hex, inf or nan.
    static std::optional<double> parseReal(std::string_view text);
    // The whole text must be the number, apart from blanks around it.
    static std::optional<int64_t> parseWholeInteger(std::string_view text);
    static std::optional<double> parseWholeReal(std::string_view text);

    static std::string formatInteger(int64_t value);
    // The shortest text that reads back to the same value.
    static std::string formatReal(double value);
    static std::string formatFloat(float value);
};

}  // namespace eng
