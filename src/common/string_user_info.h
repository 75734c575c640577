#pragma once

#include <string>
#include <string_view>

// Checks and masking for the user's phone number, e-mail and identity card.
// (Named apart from the UserInfo record of the current user.)
namespace mw::StringUserInfo {

bool isValidateByRegex(std::string_view text, std::string_view pattern);
// The 4th to 7th character replaced by "****"; a text of fewer than 7
// characters is returned unchanged.
std::string phoneNumToAsterisk(std::string_view text);
// The 5th to 14th character replaced by "**********"; a text of fewer than 14
// characters is returned unchanged.
std::string idCardToAsterisk(std::string_view text);
bool validateEmail(std::string_view text);
// 13x, 15x but 154, and 18x numbers of 11 digits.
bool validateMobile(std::string_view text);
// The part from `start` (counted from 0) with that length, clamped to the text.
std::string getStringWithRange(std::string_view text, int start, int length);
// One of the 35 region codes an identity number starts with.
bool areaCode(std::string_view text);
// A 15- or 18-character resident identity number (GB 11643-1999) with a known
// region, a possible birth date in the device's zone and, for 18 characters,
// the right check character (an upper-case "X" for ten).
bool validateIdCard(std::string_view text);

}  // namespace mw::StringUserInfo
