/*
 * Renders a printf-style format against a list of type-tagged arguments. formatArguments walks the
 * format once, gathers each conversion's flags, width, precision and length letters into a Spec,
 * takes the next argument in order and asks it for the form that conversion needs. Numbers and
 * pointers go to snprintf with a specification rebuilt from the Spec, so the type handed to C
 * matches the specifier whatever the caller passed. Text and single characters bypass snprintf and
 * are padded here, because their widths count UTF-16 units and not bytes.
 */
#include "kit/foundation/format.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "kit/foundation/text.h"

namespace kit {

namespace {

// The first snprintf only measures; the second writes into a string one byte longer, for the
// terminator that the resize then drops. `spec` must hold exactly one conversion, and it must
// match the type of `value`. An empty rendering or an encoding error gives an empty string.
std::string printf1(const std::string& spec, auto value) {
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Pads a rendered text to the conversion's width the way printf pads "%s",
// counting UTF-16 units as the platform counts "%@" widths.
std::string pad(std::string text, int width, bool leftAlign) {
    // Signed, so that comparing it with `width` stays a signed comparison. "ab" at width 5 gains
    // three spaces; a width of 0 leaves the text alone.
    const auto length = static_cast<long long>(text::length16(text));
    if (width <= length) {
        return text;
    }
    const std::string fill(static_cast<std::size_t>(width - length), ' ');
    return leftAlign ? text + fill : fill + text;
}

void appendCodePoint(std::string& out, std::uint64_t code) {
    // Beyond the last Unicode code point there is nothing to encode, so 0x110000 and above become
    // the replacement character U+FFFD.
    if (code > 0x10FFFF) {
        code = 0xFFFD;
    }
    out += text::fromUtf32(std::u32string(1, static_cast<char32_t>(code)));
}

// One parsed conversion. Width and precision are optional because an absent precision differs from
// zero: "%f" prints six decimals, "%.0f" none.
struct Spec {
    std::string flags;
    std::optional<int> width;
    std::optional<int> precision;
    std::string length;
    char conversion = 0;
};

}  // namespace

std::int64_t FormatArgument::asSigned() const {
    switch (kind_) {
        case Kind::Signed:
            return signed_;
        case Kind::Unsigned:
            // Values above the signed maximum wrap: 2^64 - 1 reads as -1.
            return static_cast<std::int64_t>(unsigned_);
        case Kind::Floating:
            // NaN and out-of-range numbers are settled before the cast, since converting them to
            // an integer is undefined. The bound is 2^63, one more than the largest int64, hence
            // ">=" and not ">".
            if (std::isnan(floating_)) return 0;
            if (floating_ >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
            if (floating_ <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(floating_);
        case Kind::Text:
            return integerValue(text_);
        case Kind::Value:
            return integerValue(value_);
        case Kind::Pointer:
            return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer_));
    }
    return 0;
}

std::uint64_t FormatArgument::asUnsigned() const {
    if (kind_ == Kind::Unsigned) {
        return unsigned_;
    }
    // From 2^63 up to 2^64 a floating number still fits here, while asSigned would clamp it to
    // 2^63 - 1. Everything else goes through asSigned, so -1 wraps to 2^64 - 1.
    if (kind_ == Kind::Floating && floating_ >= 9.2233720368547758e18) {
        return floating_ >= 1.8446744073709552e19 ? std::numeric_limits<std::uint64_t>::max()
                                                  : static_cast<std::uint64_t>(floating_);
    }
    return static_cast<std::uint64_t>(asSigned());
}

double FormatArgument::asDouble() const {
    switch (kind_) {
        case Kind::Signed:
            return static_cast<double>(signed_);
        case Kind::Unsigned:
            return static_cast<double>(unsigned_);
        case Kind::Floating:
            return floating_;
        case Kind::Text:
            return doubleValue(text_);
        case Kind::Value:
            return doubleValue(value_);
        case Kind::Pointer:
            return 0;
    }
    return 0;
}

std::string FormatArgument::asText() const {
    switch (kind_) {
        case Kind::Signed:
            return std::to_string(signed_);
        case Kind::Unsigned:
            return std::to_string(unsigned_);
        case Kind::Floating:
            return describe(Value(Json(floating_)));
        case Kind::Text:
            return std::string(text_);
        case Kind::Value:
            return describe(value_);
        case Kind::Pointer:
            return printf1("%p", pointer_);
    }
    return {};
}

std::string formatArguments(std::string_view fmt, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(fmt.size() + 16 * arguments.size());
    std::size_t next = 0;
    const FormatArgument* none = nullptr;
    // Hands out arguments in order, and null once they run out. A "*" draws from the same
    // sequence, so "%*d" takes its width first and its number second.
    auto take = [&]() -> const FormatArgument* {
        return next < arguments.size() ? &arguments[next++] : none;
    };

    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out.push_back(fmt[i]);
            continue;
        }
        const std::size_t start = i;
        std::size_t j = i + 1;
        Spec spec;
        // Zero is taken as a flag here, before the width is read: "%05d" gives the flag "0" and
        // the width 5.
        while (j < fmt.size() && std::string_view("-+ #0'").find(fmt[j]) != std::string_view::npos) {
            spec.flags.push_back(fmt[j++]);
        }
        // Reads "*" or digits; nothing when neither is there. The cap applies after each digit, so
        // the running number never passes 1,000,009 and cannot overflow an int. A "*" without an
        // argument counts as 0.
        auto readNumber = [&]() -> std::optional<int> {
            if (j < fmt.size() && fmt[j] == '*') {
                ++j;
                const FormatArgument* argument = take();
                return argument != nullptr ? static_cast<int>(argument->asSigned()) : 0;
            }
            std::optional<int> number;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') {
                number = std::min(number.value_or(0) * 10 + (fmt[j++] - '0'), 100000);
            }
            return number;
        };
        spec.width = readNumber();
        if (spec.width && *spec.width < 0) {
            spec.flags.push_back('-');  // a negative "*" width left-aligns, as in C
            // Negated as long long, because the lowest int has no positive counterpart. A "*" of
            // -8 becomes the flag "-" and the width 8.
            spec.width = static_cast<int>(std::min(-static_cast<long long>(*spec.width), 100000LL));
        }
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            // A lone "." means precision 0, as in C.
            spec.precision = readNumber().value_or(0);
            if (*spec.precision < 0) spec.precision.reset();  // a negative "*" precision is none
        }
        while (j < fmt.size() && std::string_view("hlqLjzt").find(fmt[j]) != std::string_view::npos) {
            spec.length.push_back(fmt[j++]);
        }
        if (j >= fmt.size()) {
            out.append(fmt.substr(start));  // an unfinished conversion prints as written
            break;
        }
        spec.conversion = fmt[j];
        // The loop's own increment then resumes just after the conversion character.
        i = j;

        // Rebuilt without the caller's length letters; the integer cases add "ll" themselves.
        // "%-8hd" becomes "%-8" and then "%-8lld".
        std::string head = "%" + spec.flags;
        if (spec.width) head += std::to_string(*spec.width);
        if (spec.precision) head += "." + std::to_string(*spec.precision);
        const int width = spec.width.value_or(0);
        const bool leftAlign = spec.flags.find('-') != std::string::npos;
        const bool wide = !spec.length.empty() && spec.length != "h" && spec.length != "hh";

        switch (spec.conversion) {
            case '%':
                out.push_back('%');
                break;
            case '@': {
                const FormatArgument* argument = take();
                out += pad(argument != nullptr ? argument->asText() : "(null)", width, leftAlign);
                break;
            }
            case 'd':
            case 'i': {
                const FormatArgument* argument = take();
                if (argument == nullptr) break;
                out += printf1(head + "lld", static_cast<long long>(argument->asSigned()));
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                const FormatArgument* argument = take();
                if (argument == nullptr) break;
                std::uint64_t value = argument->asUnsigned();
                // With "%x", -1 arrives as sixteen f digits and is masked to "ffffffff". Numbers
                // below the 32-bit minimum keep all 64 bits, as masking would lose digits.
                if (!wide && argument->kind() != FormatArgument::Kind::Unsigned && argument->asSigned() < 0 &&
                    argument->asSigned() >= std::numeric_limits<std::int32_t>::min()) {
                    value &= 0xFFFFFFFFu;  // a negative int prints as its 32-bit pattern
                }
                out += printf1(head + "ll" + spec.conversion, static_cast<unsigned long long>(value));
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A': {
                const FormatArgument* argument = take();
                if (argument == nullptr) break;
                out += printf1(head + spec.conversion, argument->asDouble());
                break;
            }
            case 'c':
            case 'C': {
                const FormatArgument* argument = take();
                if (argument == nullptr) break;
                std::string character;
                // The mask keeps 21 bits, enough for any code point; what still lies above
                // 0x10FFFF is replaced by appendCodePoint.
                appendCodePoint(character, argument->asUnsigned() & 0x1FFFFF);
                out += pad(character, width, leftAlign);
                break;
            }
            case 's':
            case 'S': {
                const FormatArgument* argument = take();
                std::string text = argument != nullptr ? argument->asText() : "(null)";
                if (spec.precision) {
                    // Precision counts UTF-16 units and cuts before padding: "%5.3s" of "abcdef"
                    // gives two spaces and "abc".
                    text = text::substring16(text, 0, static_cast<std::size_t>(*spec.precision));
                }
                out += pad(std::move(text), width, leftAlign);
                break;
            }
            case 'p': {
                const FormatArgument* argument = take();
                if (argument == nullptr) break;
                // An argument of another kind answers a null pointer here, so its bits are not
                // printed as an address.
                out += printf1(head + "p", argument->asPointer());
                break;
            }
            default:
                // Not a conversion: keep the text as written.
                out.append(fmt.substr(start, j - start + 1));
                break;
        }
    }
    return out;
}

}  // namespace kit
