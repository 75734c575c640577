#pragma once

#include <cstdint>
#include <memory>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// How many credit points each event earns or costs, and the credit one point
// is worth. A new record has every figure at 0.
class CreditScoreRule : public kit::Object {
  public:
    // The figures of a point rules reply, each read as the platform reads an
    // int (leading digits, so 7.9 is 7; saturating at 32 bits); a member that
    // is missing, null or not a number reads as 0.
    static std::shared_ptr<CreditScoreRule> fromReply(const kit::Value& reply);

    // Yuan of credit per point.
    std::int64_t creditLimit = 0;
    // Points per successful tender.
    std::int64_t investpoints = 0;
    // Points per bill repaid on time.
    std::int64_t normalPayPoints = 0;
    // Points taken per overdue bill.
    std::int64_t overDuePoints = 0;
    // Points per loan bid fully funded.
    std::int64_t fullBidPoints = 0;
    // Subjects in the audit-subject library.
    std::int64_t auditItemCount = 0;
};

}  // namespace mw
