#pragma once

#include <string>
#include <string_view>

namespace mw::StringDate {

// A server time (text of milliseconds since 1970) formatted with the pattern
// ("yyyy-MM-dd") in the device's zone and language.
std::string converDate(std::string_view milliseconds, std::string_view format);

}  // namespace mw::StringDate
