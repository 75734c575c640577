#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// The display lines of another user's personal facts (operation 3's reply),
// as the borrower pages show them.

// The four personal lines, always four and in this order, each the empty
// text when its member is missing or null:
// - "真实姓名: %@***" with the first character of "realName" (an empty name
//   gives the empty line);
// - "性别: %@" of "sex";
// - "年龄: %@" of "age" only when it is a number (an age sent as text gives
//   the empty line);
// - "身份证号: %@" of "idNo" masked by maskedIdNumber.
std::vector<std::string> borrowerPersonLines(const kit::Value& reply);

// An identity number with its 7th to 14th characters shown as "********": an
// 18-character number keeps its first 6 and last 4. A shorter number keeps
// its first 6 and ends in the asterisks; 6 characters or fewer stay as they are.
std::string maskedIdNumber(std::string_view number);

// The "name" of every entry of `list` whose "id" is the code's integer, in
// list order. A missing or non-numeric code, or a list that is not one,
// matches nothing.
std::vector<std::string> namesWithId(const kit::Value& list, const kit::Value& code);

// The borrower page's lines: the four personal lines, then one line per
// matching entry of the six lookup lists: "户口所在省份: %@" (provinceList by
// registedPlacePro), "户口所在地: %@" (cityList by registedPlaceCity),
// "最高学历: %@" (educationsList by higtestEdu), "婚姻情况: %@" (maritalsList
// by maritalStatus), "购房情况: %@" (housesList by housrseStatus) and
// "购车情况: %@" (carList by CarStatus).
std::vector<std::string> borrowerInfoLines(const kit::Value& reply);

}  // namespace mw
