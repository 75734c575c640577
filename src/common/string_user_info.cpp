/*
 * Masks and checks the texts a user enters: phone numbers, e-mail addresses and identity card
 * numbers. The functions keep no state. validateIdCard() ties most helpers together: it brings a
 * 15-digit number to 18 characters, then tests area code, birth date and check character in turn.
 */
#include "common/string_user_info.h"

#include <algorithm>
#include <array>

#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/foundation/regex.h"
#include "kit/foundation/text.h"

namespace mw::StringUserInfo {

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ISO 7064 MOD 11-2 over the first 17 digits.
char checkCharacter(std::string_view seventeenDigits) {
    // The sum of digit times weight, modulo 11, picks one of eleven characters. Seventeen 1s sum
    // to 100, 100 % 11 is 1, and the result is '0'. The caller must pass at least 17 characters,
    // since the indexing is unchecked.
    static constexpr std::array<int, 17> weights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::string_view characters = "10X98765432";
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += (seventeenDigits[i] - '0') * weights[i];
    }
    return characters[static_cast<std::size_t>(sum % 11)];
}

}  // namespace

bool isValidateByRegex(std::string_view text, std::string_view pattern) {
    return kit::matches(text, pattern);
}

std::string phoneNumToAsterisk(std::string_view text) {
    // The mask covers four places from index 3, so at least seven are needed: "12345678901"
    // becomes "123****8901", and shorter text comes back unchanged.
    if (kit::text::length16(text) < 7) return std::string(text);
    return kit::text::replace16(text, 3, 4, "****");
}

std::string idCardToAsterisk(std::string_view text) {
    // Ten places from index 4 need 14 in all; an 18-character number keeps its first and last
    // four.
    if (kit::text::length16(text) < 14) return std::string(text);
    return kit::text::replace16(text, 4, 10, "**********");
}

bool validateEmail(std::string_view text) {
    return isValidateByRegex(text, R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
}

bool validateMobile(std::string_view text) {
    return isValidateByRegex(text, R"(^((13[0-9])|(15[^4,\D])|(18[0,0-9]))\d{8}$)");
}

std::string getStringWithRange(std::string_view text, int start, int length) {
    // Tested before the casts, where a negative number would turn into a huge unsigned one.
    if (start < 0 || length <= 0) return {};
    return kit::text::substring16(text, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

bool areaCode(std::string_view text) {
    // The array size must match the entries: a larger one would leave empty views at the end, and
    // empty text would then pass.
    static constexpr std::array<std::string_view, 35> codes = {
        "11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34",
        "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52",
        "53", "54", "61", "62", "63", "64", "65", "71", "81", "82", "91"};
    return std::find(codes.begin(), codes.end(), text) != codes.end();
}

bool validateIdCard(std::string_view text) {
    const std::size_t length = kit::text::length16(text);
    if (length != 15 && length != 18) return false;
    std::string number(text);
    if (length == 15) {
        if (!allDigits(number)) return false;
        // The short form has a two-digit year and no check character. Inserting "19" at index 6
        // turns year 85 into 1985 and gives the 17 digits checkCharacter() needs.
        number.insert(6, "19");
        number.push_back(checkCharacter(number));
    }
    if (!areaCode(getStringWithRange(number, 0, 2))) return false;

    const int year = kit::intValue(getStringWithRange(number, 6, 4));
    const int month = kit::intValue(getStringWithRange(number, 10, 2));
    const int day = kit::intValue(getStringWithRange(number, 12, 2));
    // The eight digits from index 6 are the birth date: "19850307" is tried as "1985-3-7
    // 12:01:01", and a date that cannot be parsed fails the number.
    const std::string birth = kit::format("%d-%d-%d 12:01:01", year, month, day);
    if (!kit::parseDate(birth, "yyyy-MM-dd HH:mm:ss", kit::TimeZone::device())) return false;

    const std::string_view body = std::string_view(number).substr(0, 17);
    const char last = number[17];
    // The digits must be checked before checkCharacter() does arithmetic on them. Only a capital
    // 'X' is accepted in last place.
    if (!allDigits(body) || !((last >= '0' && last <= '9') || last == 'X')) return false;
    return checkCharacter(body) == last;
}

}  // namespace mw::StringUserInfo
