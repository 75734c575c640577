#include "net/evidence_rows.h"

#include <cmath>

#include "kit/foundation/format.h"
#include "net/reply.h"

namespace mw {

bool sameAmount(const std::string& sent, const kit::Value& recorded) {
    const double wanted = kit::doubleValue(sent);
    return std::fabs(wanted - replyDouble(recorded)) < 0.005;
}

bool recordedSince(const kit::Value& time, double sentAt) {
    const double millis = replyDouble(time["time"]);
    return millis >= (std::floor(sentAt) - 1) * 1000;
}

}  // namespace mw
