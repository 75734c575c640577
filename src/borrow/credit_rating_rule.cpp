/*
 * Builds a record from one row of the rules: counts through replyInt, texts through displayText,
 * the picture path through imageAddress. The row's id is not read, so rowId keeps its initial 0.
 */
#include "borrow/credit_rating_rule.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

std::shared_ptr<CreditRatingRule> CreditRatingRule::fromItem(const kit::Value& item) {
    auto rule = kit::make<CreditRatingRule>();
    rule->minCreditScore = replyInt(item["min_credit_score"]);
    rule->minAuditItems = replyInt(item["min_audit_items"]);
    rule->isAllowOverdue = displayText(item["is_allow_overdue"]);
    rule->imageFileName = imageAddress(item["image_filename"]);
    rule->mustItems = displayText(item["must_items"]);
    rule->suggest = displayText(item["suggest"]);
    rule->name = displayText(item["name"]);
    return rule;
}

}  // namespace mw
