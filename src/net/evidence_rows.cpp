#include "net/evidence_rows.h"

#include <cmath>

#include "kit/foundation/format.h"
#include "net/reply.h"

namespace mw {

bool sameAmount(const std::string& sent, const kit::Value& recorded) {
    const double wanted = kit::doubleValue(sent);
    return std::fabs(wanted - replyDouble(recorded)) < 0.005;
}

ChangeLedger::Evidence shownIn(const kit::Value& rows,
                               const std::function<bool(const kit::Value& row)>& matches) {
    if (!rows.isArray()) return ChangeLedger::Evidence::CannotTell;
    for (const auto& row : rows.items()) {
        if (matches(row)) return ChangeLedger::Evidence::Shown;
    }
    return ChangeLedger::Evidence::NotShown;
}

bool recordedSince(const kit::Value& time, double sentAt) {
    const double millis = replyDouble(time["time"]);
    return millis >= (std::floor(sentAt) - 1) * 1000;
}

}  // namespace mw
