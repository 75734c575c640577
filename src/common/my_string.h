#pragma once

#include <optional>
#include <string>
#include <string_view>

// Checks, trimming, money texts and masking on text. Character counts are
// UTF-16 code units, as the screens count them.
namespace mw::MyString {

// The whole text matches the ICU pattern.
bool isValidateByRegex(std::string_view text, std::string_view pattern);
// The text without white space and line breaks at either end.
std::string stringBySpaceTrim(std::string_view text);
// The text with every "\n" removed.
std::string replacingEnterWithNull(std::string_view text);
// Any character from U+4E01 to U+9FFE.
bool containsChinese(std::string_view text);
std::string stringByEnter(std::string_view text);
// The text, or "" when there is none.
std::string stringByNull(const std::optional<std::string>& text);
// No text, "", " " or "  " (and nothing else).
bool isNull(const std::optional<std::string>& text);
bool isEmptyAfterSpaceTrim(std::string_view text);
// An integer (sign allowed) with only white space around it.
bool isPureInt(std::string_view text);
// A decimal number (sign, fraction and exponent allowed) with only white space around it.
bool isPureFloat(std::string_view text);
// "-" removed, then a space after the 3rd and after the 7th character (where
// the text is that long): "138-1234-5678" gives "138 1234 5678".
std::string addBlank(std::string_view text);
bool isBlank(std::string_view text);
std::string stringByStrippingWhitespace(std::string_view text);

// A mobile number of the current ranges, or a fixed-line number with its area code.
bool isMobileNumber(std::string_view text);
bool isEmailAddress(std::string_view text);
// One or more characters from U+4E00 to U+9FA5 and nothing else.
bool isValidChinese(std::string_view text);
// Digits, optionally with one or two decimals.
bool isMoney(std::string_view text);
// From minimum to maximum letters, digits, "_" and (when allowed) Chinese
// characters; with firstCannotBeDigtal the first must be a letter or "_".
bool isValidWithMinLenth(std::string_view text, int minimum, int maximum, bool containChinese,
                         bool firstCannotBeDigtal);
// From minimum to maximum characters, with a digit and a letter where
// required, made of letters, digits, Chinese characters (when allowed) and the
// further allowed characters (placed in a character class as given).
bool isValidWithMinLenth(std::string_view text, int minimum, int maximum, bool containChinese,
                         bool containDigtal, bool containLetter, std::string_view containOtherCharacter,
                         bool firstCannotBeDigtal);
// From minimum to maximum characters, none a line break.
bool isValidWithMinLenth(std::string_view text, int minimum, int maximum);
// 6 to 16 characters of any kind but line breaks.
bool isValidPassword(std::string_view text);

// A money text with thousands separators and two decimals, rounded half up
// on the third decimal: "1234567.891" gives "1,234,567.89", "-0.5" gives
// "-0.50", "12.995" gives "13.00". One decimal is widened ("12.5" → "12.50"),
// two are kept as written, and a bare point stays ("12." → "12.").
std::string showMoneyFormatter(std::string_view text);
// The integer part with thousands separators: "1234567.89" gives "1,234,567".
std::string showMoneyIntFormatter(std::string_view text);
// A percentage text as a fraction, to four decimals: "12.345" gives 0.1235;
// 100 or more gives 1.
double stringToFloat(std::string_view text);

// An 11-character text with its 4th to 7th character replaced by "****";
// anything else unchanged.
std::string stringWithAsterisk(std::string_view text);
// A 15- or 18-character text as its first 4 characters, "****" and its last 4;
// anything else unchanged.
std::string stringWithAsteriskFromIdentifyId(std::string_view text);
// The first character and one "*" per further character; 0 or 1 characters unchanged.
std::string stringWithAsteriskWithName(std::string_view text);

}  // namespace mw::MyString
