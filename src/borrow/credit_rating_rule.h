#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// One credit rating level and what it takes to reach it. A new record has its
// counts at 0 and its texts empty.
class CreditRatingRule : public kit::Object {
  public:
    // A row of the rating rules' "list". Counts read as the platform reads an
    // int (leading digits, saturating at 32 bits); the texts are shown as the
    // server sends them (a number as its digits), a missing or null one as
    // empty; the picture path becomes an absolute address.
    static std::shared_ptr<CreditRatingRule> fromItem(const kit::Value& item);

    std::int64_t rowId = 0;
    // Absolute address of the level's picture; empty for none.
    std::string imageFileName;
    std::int64_t minAuditItems = 0;
    std::int64_t minCreditScore = 0;
    // Whether overdue bills cost points, in the server's own words.
    std::string isAllowOverdue;
    // The audit items the level requires.
    std::string mustItems;
    // The credit suggestion.
    std::string suggest;
    std::string name;
};

}  // namespace mw
