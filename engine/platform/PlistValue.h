#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/base/RefPtr.h"

namespace eng {

class Dictionary;
class Array;

// One value of a property list: none, text, integer, real, boolean, or a
// retained dictionary or array.
//
// Typed reads convert the way the client reads its data files, whose numbers
// are mostly written as text: asInt("12") is 12, asFloat("0.5") is 0.5, asInt
// of a real truncates, asBool is true for "true"/"yes" and for text or numbers
// that read as non-zero. asString gives integers and reals as their shortest
// decimal text and booleans as "1"/"0", so that a number read from that text
// again equals asInt(). Containers and none give the default (empty text for
// asString).
class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Dictionary, Array };

    // Constructors live out of line: the variant's members need the complete
    // container types.
    PlistValue();
    PlistValue(std::string text);  // NOLINT: implicit by design, as are the others
    PlistValue(const char* text);
    PlistValue(int64_t number);
    PlistValue(double number);
    PlistValue(bool flag);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, int64_t>) PlistValue(T number)
        : PlistValue(static_cast<int64_t>(number)) {}
    PlistValue(float number) : PlistValue(static_cast<double>(number)) {}
    PlistValue(Dictionary* dictionary);
    PlistValue(Array* array);
    PlistValue(const PlistValue&);
    PlistValue(PlistValue&&) noexcept;
    PlistValue& operator=(const PlistValue&);
    PlistValue& operator=(PlistValue&&) noexcept;
    ~PlistValue();

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isDict() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }

    std::string asString(const std::string& fallback = {}) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // Null unless the value is that container.
    Dictionary* asDict() const;
    Array* asArray() const;

private:
    std::variant<std::monostate, std::string, int64_t, double, bool, RefPtr<Dictionary>, RefPtr<Array>>
        value_;
};

}  // namespace eng
