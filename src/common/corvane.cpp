#include "common/corvane.h"

#include <array>

#include "kit/foundation/digest.h"
#include "kit/foundation/regex.h"
#include "kit/foundation/text.h"

namespace mw::Corvane {

std::string md5(std::string_view text) {
    // The digest has always covered the text as a C string.
    return kit::md5Hex(text.substr(0, text.find('\0')));
}

bool isEmpty(std::string_view text) {
    return text.empty();
}

bool isBlank(std::string_view text) {
    return text.empty() || kit::text::trim(text).empty();
}

bool isEmail(std::string_view text) {
    return kit::matches(text, R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
}

bool isPhone(std::string_view text) {
    // The carriers' own ranges; the first already covers the other three, which
    // are kept so that a change to one range stays a one-line change.
    static constexpr std::array<std::string_view, 4> patterns = {
        R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)",
        R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)",
        R"(^1((33|53|8[09])[0-9]|349)\d{7}$)",
        R"(^1(3[0-2]|5[256]|8[56])\d{8}$)",
    };
    for (const auto pattern : patterns) {
        if (kit::matches(text, pattern)) {
            return true;
        }
    }
    return false;
}

}  // namespace mw::Corvane
