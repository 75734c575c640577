/*
 * Text helpers in four groups: pattern checks, number checks, money and percentage formatting, and
 * masking. The pattern checks all go through isValidateByRegex, and the integer and decimal checks
 * walk the text with Scanner. The formatters read the integer part and the decimals of a text
 * separately and share roundedHundredths for the rounding. Nothing here keeps state between calls.
 * Lengths are mostly taken in UTF-16 units, while single characters are examined as UTF-32.
 */
#include "common/my_string.h"

#include <cstdint>
#include <limits>

#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/foundation/regex.h"
#include "kit/foundation/text.h"

namespace mw::MyString {

namespace {

// Meant for use inside the brackets of a character class, where the hyphen makes it a range.
constexpr std::string_view kChineseRange = "一-龥";  // U+4E00 to U+9FA5

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The platform's scanner skips white space and line breaks around a number.
struct Scanner {
    std::u32string chars;
    std::size_t at = 0;

    explicit Scanner(std::string_view text) : chars(kit::text::toUtf32(text)) {}
    bool atEnd() const { return at >= chars.size(); }
    // Reading 0 at the end lets accept() fail there without a check of its own.
    char32_t peek() const { return atEnd() ? 0 : chars[at]; }
    void skipWhiteSpace() {
        while (!atEnd() && kit::text::isWhitespaceOrNewline(chars[at])) ++at;
    }
    bool accept(char32_t c) {
        if (peek() != c) return false;
        ++at;
        return true;
    }
    // Returns how many digits were passed, so 0 tells the caller that no number stood here.
    std::size_t digits() {
        const std::size_t start = at;
        while (!atEnd() && chars[at] >= U'0' && chars[at] <= U'9') ++at;
        return at - start;
    }
    // Takes one sign at most: in "+-5" the "-" stays and the digits() call that follows finds
    // nothing.
    void sign() { accept(U'+') || accept(U'-'); }
    bool onlyWhiteSpaceLeft() {
        skipWhiteSpace();
        return atEnd();
    }
};

// True when the text, after white space, starts with a minus sign.
bool isNegative(std::string_view text) {
    // The sign has to be read from the text, since the integer value of "-0.5" is 0 and has lost
    // it.
    Scanner scanner(text);
    scanner.skipWhiteSpace();
    return scanner.peek() == U'-';
}

// Groups the printed digits rather than the value, so the lowest long long never has to be
// negated. The sign comes off first, otherwise "-123" would become "-,123". For 1234567 a comma
// goes in where 6 and then 3 digits are left, giving "1,234,567".
std::string groupThousands(long long number) {
    std::string digits = kit::format("%lld", number);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.erase(0, 1);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return negative ? "-" + grouped : grouped;
}

// The decimals of a money or percentage text: what follows the first point.
std::optional<std::string> decimals(std::string_view text) {
    // No point gives nullopt, but "12." gives an empty text; showMoneyFormatter treats the two
    // differently.
    const auto point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(point + 1));
}

// Two decimals from three or more, rounded half up on the third: 0 to 100.
int roundedHundredths(const std::string& decimals) {
    // "891" gives 89, "345" gives 34 + 1 = 35, and "995" gives 99 + 1 = 100, which the caller has
    // to carry into the whole part. Digits after the third are ignored.
    const int hundredths = kit::intValue(kit::text::substring16(decimals, 0, 2));
    const bool roundUp = kit::intValue(kit::text::substring16(decimals, 2, 1)) >= 5;
    return hundredths + (roundUp ? 1 : 0);
}

}  // namespace

bool isValidateByRegex(std::string_view text, std::string_view pattern) {
    return kit::matches(text, pattern);
}

std::string stringBySpaceTrim(std::string_view text) {
    return kit::text::trim(text);
}

std::string replacingEnterWithNull(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\n') out.push_back(c);
    }
    return out;
}

bool containsChinese(std::string_view text) {
    for (const char32_t c : kit::text::toUtf32(text)) {
        if (c >= 0x4E01 && c <= 0x9FFE) return true;
    }
    return false;
}

std::string stringByEnter(std::string_view text) {
    return std::string(text);
}

std::string stringByNull(const std::optional<std::string>& text) {
    return text.value_or(std::string());
}

bool isNull(const std::optional<std::string>& text) {
    return !text || text->empty() || *text == " " || *text == "  ";
}

bool isEmptyAfterSpaceTrim(std::string_view text) {
    return stringBySpaceTrim(text).empty();
}

bool isPureInt(std::string_view text) {
    Scanner scanner(text);
    scanner.skipWhiteSpace();
    scanner.sign();
    // The digits are counted, not converted, so a number too large for an int still passes.
    return scanner.digits() > 0 && scanner.onlyWhiteSpaceLeft();
}

bool isPureFloat(std::string_view text) {
    Scanner scanner(text);
    scanner.skipWhiteSpace();
    scanner.sign();
    // Digits on both sides of the point count together, so ".5" and "5." pass while "." alone
    // fails.
    std::size_t mantissa = scanner.digits();
    if (scanner.accept(U'.')) mantissa += scanner.digits();
    if (mantissa == 0) return false;
    const std::size_t beforeExponent = scanner.at;
    if (scanner.accept(U'e') || scanner.accept(U'E')) {
        scanner.sign();
        if (scanner.digits() == 0) scanner.at = beforeExponent;  // "1e" is the number 1 and a letter
    }
    return scanner.onlyWhiteSpaceLeft();
}

std::string addBlank(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c != '-') digits.push_back(c);
    }
    // Replacing zero units inserts. The second position is 8, not 7, because the first space has
    // already moved the rest by one: "13812345678", "138 12345678", "138 1234 5678". A text of
    // exactly three characters ends in a space.
    if (kit::text::length16(digits) >= 3) digits = kit::text::replace16(digits, 3, 0, " ");
    if (kit::text::length16(digits) >= 8) digits = kit::text::replace16(digits, 8, 0, " ");
    return digits;
}

bool isBlank(std::string_view text) {
    return stringByStrippingWhitespace(text).empty();
}

std::string stringByStrippingWhitespace(std::string_view text) {
    return kit::text::trim(text);
}

bool isMobileNumber(std::string_view text) {
    // The mobile pattern takes 11 digits in all; 153 is an accepted start, 154 is not. The second
    // pattern is 0, two or three more area digits, then 7 or 8 digits.
    return isValidateByRegex(text, R"(^1((3\d|5[0-35-9]|8[025-9])\d|70[059])\d{7}$)") ||
           isValidateByRegex(text, R"(^0(10|2[0-57-9]|\d{3})\d{7,8}$)");
}

bool isEmailAddress(std::string_view text) {
    // The last part of the domain must be 2 to 4 letters long.
    return isValidateByRegex(text, R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
}

bool isValidChinese(std::string_view text) {
    return isValidateByRegex(text, R"(^[\u4e00-\u9fa5]+$)");
}

bool isMoney(std::string_view text) {
    // A digit is needed before the point and after it, so ".5" and "12." fail, as does any sign.
    return isValidateByRegex(text, R"(^\d+$)") || isValidateByRegex(text, R"(^[0-9]+\.[0-9]{1,2}$)");
}

bool isValidWithMinLenth(std::string_view text, int minimum, int maximum, bool containChinese,
                         bool firstCannotBeDigtal) {
    // The separate first character uses up one of the allowed length: 6 to 16 becomes one letter
    // or "_" followed by 5 to 15 more.
    const int offset = firstCannotBeDigtal ? 1 : 0;
    const std::string pattern =
        kit::format("%@[%@A-Za-z0-9_]{%d,%d}", firstCannotBeDigtal ? "^[a-zA-Z_]" : "",
                    containChinese ? kChineseRange : std::string_view(), minimum - offset, maximum - offset);
    return isValidateByRegex(text, pattern);
}

bool isValidWithMinLenth(std::string_view text, int minimum, int maximum, bool containChinese,
                         bool containDigtal, bool containLetter, std::string_view containOtherCharacter,
                         bool firstCannotBeDigtal) {
    // The length, digit and letter conditions are lookaheads: they consume nothing, so each one
    // and the body start at the first character. With 6 to 16 and both required, "abc123" passes
    // and "abcdef" fails on the digit.
    const std::string length = kit::format("(?=^.{%@,%@}$)", minimum, maximum);
    const std::string body =
        kit::format("(?:%@[%@A-Za-z0-9%@]+)", firstCannotBeDigtal ? "^[a-zA-Z_]" : "",
                    containChinese ? kChineseRange : std::string_view(), containOtherCharacter);
    const std::string pattern = kit::format("%@%@%@%@", length, containDigtal ? R"((?=(.*\d.*){1}))" : "",
                                            containLetter ? "(?=(.*[a-zA-Z].*){1})" : "", body);
    return isValidateByRegex(text, pattern);
}

bool isValidWithMinLenth(std::string_view text, int minimum, int maximum) {
    // Made signed so that it compares correctly with the int limits. A character outside the basic
    // plane counts as two.
    const auto length = static_cast<long long>(kit::text::length16(text));
    if (length < minimum || length > maximum) return false;
    for (const char32_t c : kit::text::toUtf32(text)) {
        if (isLineBreak(c)) return false;
    }
    return true;
}

bool isValidPassword(std::string_view text) {
    return isValidateByRegex(text, kit::format("(^.{%@,%@}$)", 6, 16));
}

// Works on the integer and the decimals separately instead of through a double, so large amounts
// keep their digits.
std::string showMoneyFormatter(std::string_view text) {
    long long integer = kit::longLongValue(text);
    const bool negative = isNegative(text);
    std::string decimalPart = ".00";
    bool carry = false;
    if (const auto fraction = decimals(text)) {
        const std::size_t length = kit::text::length16(*fraction);
        if (length >= 3) {
            int hundredths = roundedHundredths(*fraction);
            if (hundredths >= 100) {
                // 0.995 and up round to a whole unit: carry it instead of
                // writing three decimals.
                hundredths -= 100;
                carry = true;
            }
            decimalPart = kit::format(".%02d", hundredths);
        } else if (length == 1) {
            // A single digit means tenths: "5" becomes 50 and is written ".50".
            decimalPart = kit::format(".%02d", kit::intValue(*fraction) * 10);
        } else {
            decimalPart = "." + *fraction;
        }
    }
    if (carry) {
        // The carry moves away from zero: "-12.995" becomes "-13.00" and "-0.995" becomes "-1.00".
        // At either end of the long long range it is left out, because the step would overflow.
        if (negative && integer > std::numeric_limits<long long>::min()) {
            --integer;
        } else if (!negative && integer < std::numeric_limits<long long>::max()) {
            ++integer;
        }
    }
    // Between −1 and 0 the integer part reads 0, which has no sign of its own.
    const bool fractionShows = decimalPart.find_first_of("123456789") != std::string::npos;
    // "-0.5" therefore gives "-0.50", while "-0.001" rounds to ".00" and gives "0.00" without a
    // sign.
    const std::string sign = negative && integer == 0 && fractionShows ? "-" : "";
    return kit::format("%@%@", sign + groupThousands(integer), decimalPart);
}

std::string showMoneyIntFormatter(std::string_view text) {
    // Cuts the decimals off without rounding: "12.99" gives "12", and "-0.5" gives "0".
    return kit::format("%@", groupThousands(kit::longLongValue(text)));
}

double stringToFloat(std::string_view text) {
    if (kit::doubleValue(text) >= 100) return 1;
    // Counted in hundredths of a percent, so that the sum stays in integers until the one
    // division: "12.345" is 1200 + 35 = 1235, then 0.1235.
    int tenThousandths = 0;
    if (const auto fraction = decimals(text)) {
        const std::size_t length = kit::text::length16(*fraction);
        if (length >= 3) {
            // A result of 100 needs no carry here, since it simply adds up: "12.995" is 1200 +
            // 100, or 0.13.
            tenThousandths = roundedHundredths(*fraction);
        } else if (length == 1) {
            tenThousandths = kit::intValue(*fraction) * 10;
        } else if (length == 2) {
            tenThousandths = kit::intValue(*fraction);
        }
    }
    // The decimals take the sign of the whole text: "-12.5" is -0.125, not -0.115.
    const long long whole = static_cast<long long>(kit::intValue(text)) * 100;
    return static_cast<double>(whole + (isNegative(text) ? -tenThousandths : tenThousandths)) / 10000.0;
}

std::string stringWithAsterisk(std::string_view text) {
    // "13812345678" becomes "138****5678". Only the length is checked, not that the characters are
    // digits.
    if (kit::text::length16(text) != 11) return std::string(text);
    return kit::text::replace16(text, 3, 4, "****");
}

std::string stringWithAsteriskFromIdentifyId(std::string_view text) {
    const std::size_t length = kit::text::length16(text);
    if (length != 15 && length != 18) return std::string(text);
    // Always four asterisks, so the result has 12 characters for either length. With at least 15
    // characters the two kept ends cannot overlap.
    return kit::format("%@****%@", kit::text::substringTo16(text, 4),
                       kit::text::substringFrom16(text, length - 4));
}

std::string stringWithAsteriskWithName(std::string_view text) {
    const std::u16string units = kit::text::toUtf16(text);
    if (units.size() <= 1) return std::string(text);
    // The first character is kept whole even when it takes two units, so that
    // a rare surname outside the basic plane is not cut in half.
    const std::size_t first = (units.size() > 1 && units[0] >= 0xD800 && units[0] <= 0xDBFF) ? 2 : 1;
    // The asterisks follow UTF-16 units, so a later character that takes two units shows as two. A
    // lone two-unit character gets none.
    return kit::text::fromUtf16(std::u16string_view(units).substr(0, first)) +
           std::string(units.size() - first, '*');
}

}  // namespace mw::MyString
