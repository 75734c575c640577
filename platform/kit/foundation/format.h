#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "kit/foundation/json.h"

namespace kit {

// One argument of kit::format, borrowed for the duration of the call.
class FormatArgument {
  public:
    enum class Kind { Signed, Unsigned, Floating, Text, Value, Pointer };

    template <class T>
    requires std::is_integral_v<T> FormatArgument(T number) {  // NOLINT: implicit by design
        if constexpr (std::is_signed_v<T> || std::is_same_v<T, bool>) {
            kind_ = Kind::Signed;
            signed_ = static_cast<std::int64_t>(number);
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = static_cast<std::uint64_t>(number);
        }
    }
    template <class T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}       // NOLINT
    FormatArgument(double number) : kind_(Kind::Floating), floating_(number) {}  // NOLINT
    FormatArgument(float number) : kind_(Kind::Floating), floating_(number) {}   // NOLINT
    FormatArgument(std::string_view text) : kind_(Kind::Text), text_(text) {}    // NOLINT
    FormatArgument(const std::string& text) : kind_(Kind::Text), text_(text) {}  // NOLINT
    // A null C string prints as "(null)".
    FormatArgument(const char* text)  // NOLINT
        : kind_(text != nullptr ? Kind::Text : Kind::Value), text_(text != nullptr ? text : "") {}
    FormatArgument(const Value& value) : kind_(Kind::Value), value_(value) {}         // NOLINT
    FormatArgument(const Json& json) : kind_(Kind::Value), value_(Value(json)) {}     // NOLINT
    FormatArgument(const void* pointer) : kind_(Kind::Pointer), pointer_(pointer) {}  // NOLINT

    Kind kind() const { return kind_; }
    // The argument read as the conversion asks: a text or value converts by
    // the platform's text-to-number rules; a number to text by "%@".
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asDouble() const;
    std::string asText() const;
    const void* asPointer() const { return kind_ == Kind::Pointer ? pointer_ : nullptr; }

  private:
    Kind kind_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double floating_ = 0;
    std::string_view text_;
    Value value_;
    const void* pointer_ = nullptr;
};

std::string formatArguments(std::string_view fmt, std::span<const FormatArgument> arguments);

// printf formatting (flags, width, precision, "*", length modifiers, d i u o x X
// c C f F e E g G a A s S p %) plus "%@", which renders any argument as the
// phone platform's "%@" does: text as itself, an integer in decimal, a
// floating number in its shortest round-trip form, a kit::Value or kit::Json
// by describe(). Numbers use C's rounding ("%.2f" of 0.125 is "0.12", as the
// binary value lies below the half). Length modifiers never truncate a value
// (a 64-bit amount printed with "%d" keeps its digits), but "%x" and "%o"
// without "l" show a negative value in 32-bit two's complement, as C does.
// A conversion without an argument prints nothing ("(null)" for "%@");
// arguments beyond the conversions are ignored.
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatArguments(fmt, {});
    } else {
        const std::array<FormatArgument, sizeof...(Args)> arguments{FormatArgument(args)...};
        return formatArguments(fmt, arguments);
    }
}

}  // namespace kit
