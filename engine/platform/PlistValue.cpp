/*
 * Holds one property-list value in a variant and converts it when it is read. The typed reads
 * switch on type(), which is the variant's index cast to Type, so the enumerators and the
 * variant's alternatives must stay in the same order. Text goes through NumberText, and whatever
 * has no sensible conversion gives the caller's fallback.
 */
#include "engine/platform/PlistValue.h"

#include <cmath>
#include <limits>

#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NumberText.h"

namespace eng {
namespace {

// Truncates toward zero; values out of the int64 range or not numbers give nothing.
std::optional<int64_t> truncated(double real) {
    if (!std::isfinite(real)) return std::nullopt;
    // 12.9 gives 12 and -12.9 gives -12.
    double whole = std::trunc(real);
    // The bounds are -2^63, which fits, and 2^63, which is one too many; hence < on one side and
    // >= on the other. Casting a value outside them is undefined behaviour.
    if (whole < -9.2233720368547758e18 || whole >= 9.2233720368547758e18) return std::nullopt;
    return static_cast<int64_t>(whole);
}

// Words are matched only in these spellings; other text is read as a number, so "2" is true, "0.0"
// is false and "maybe" gives nothing.
std::optional<bool> wordAsBool(const std::string& text) {
    if (text == "true" || text == "TRUE" || text == "True" || text == "yes" || text == "YES") return true;
    if (text == "false" || text == "FALSE" || text == "False" || text == "no" || text == "NO") return false;
    if (auto real = NumberText::parseReal(text)) return *real != 0;
    return std::nullopt;
}

}  // namespace

PlistValue::PlistValue() = default;
PlistValue::PlistValue(std::string text) : value_(std::move(text)) {}
// Null becomes empty text, since building a std::string from a null pointer is undefined.
PlistValue::PlistValue(const char* text) : value_(std::string(text ? text : "")) {}
PlistValue::PlistValue(int64_t number) : value_(number) {}
PlistValue::PlistValue(double number) : value_(number) {}
PlistValue::PlistValue(bool flag) : value_(flag) {}

// A null pointer leaves the value as None, so a value that reports isDict() holds a real
// dictionary. The array constructor keeps the same rule.
PlistValue::PlistValue(Dictionary* dictionary) {
    if (dictionary) value_ = RefPtr<Dictionary>(dictionary);
}

PlistValue::PlistValue(Array* array) {
    if (array) value_ = RefPtr<Array>(array);
}

PlistValue::PlistValue(const PlistValue&) = default;
PlistValue::PlistValue(PlistValue&&) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue&) = default;
PlistValue& PlistValue::operator=(PlistValue&&) noexcept = default;
PlistValue::~PlistValue() = default;

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type()) {
        case Type::String:
            return std::get<std::string>(value_);
        case Type::Integer:
            return NumberText::formatInteger(std::get<int64_t>(value_));
        case Type::Real:
            return NumberText::formatReal(std::get<double>(value_));
        case Type::Boolean:
            return std::get<bool>(value_) ? "1" : "0";
        default:
            return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type()) {
        case Type::String:
            // Reads digits up to the first other character: "1.9" gives 1 and "1e3" also gives 1,
            // though asDouble gives 1000 for it.
            return NumberText::parseInteger(std::get<std::string>(value_)).value_or(fallback);
        case Type::Integer:
            return std::get<int64_t>(value_);
        case Type::Real:
            return truncated(std::get<double>(value_)).value_or(fallback);
        case Type::Boolean:
            return std::get<bool>(value_) ? 1 : 0;
        default:
            return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type()) {
        case Type::String:
            return NumberText::parseReal(std::get<std::string>(value_)).value_or(fallback);
        case Type::Integer:
            // Integers beyond 2^53 in size may be rounded to the nearest double.
            return static_cast<double>(std::get<int64_t>(value_));
        case Type::Real:
            return std::get<double>(value_);
        case Type::Boolean:
            return std::get<bool>(value_) ? 1 : 0;
        default:
            return fallback;
    }
}

float PlistValue::asFloat(float fallback) const {
    return static_cast<float>(asDouble(fallback));
}

bool PlistValue::asBool(bool fallback) const {
    switch (type()) {
        case Type::String:
            return wordAsBool(std::get<std::string>(value_)).value_or(fallback);
        case Type::Integer:
            return std::get<int64_t>(value_) != 0;
        case Type::Real:
            return std::get<double>(value_) != 0;
        case Type::Boolean:
            return std::get<bool>(value_);
        default:
            return fallback;
    }
}

// The pointer is borrowed: it stays valid while this value, or another owner, keeps its reference.
Dictionary* PlistValue::asDict() const {
    const auto* held = std::get_if<RefPtr<Dictionary>>(&value_);
    return held ? held->get() : nullptr;
}

Array* PlistValue::asArray() const {
    const auto* held = std::get_if<RefPtr<Array>>(&value_);
    return held ? held->get() : nullptr;
}

}  // namespace eng
