#include "net/signing_clock.h"

#include <string>

#include "kit/foundation/date_format.h"

namespace mw {

std::optional<double> serverTimeSeconds(std::string_view text) {
    // Checked before it is parsed: the parser's time grows with the text, and
    // a time of a million digits once held every signed request.
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    return kit::parseDate(std::string(text), "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
}

}  // namespace mw
