#include "borrow/credit_score_rule.h"

namespace mw {

std::shared_ptr<CreditScoreRule> CreditScoreRule::fromReply(const kit::Value& reply) {
    auto rule = kit::make<CreditScoreRule>();
    rule->investpoints = kit::intValue(reply["investpoints"]);
    rule->creditLimit = kit::intValue(reply["creditLimit"]);
    rule->normalPayPoints = kit::intValue(reply["normalPayPoints"]);
    rule->auditItemCount = kit::intValue(reply["auditItemCount"]);
    rule->overDuePoints = kit::intValue(reply["overDuePoints"]);
    rule->fullBidPoints = kit::intValue(reply["fullBidPoints"]);
    return rule;
}

}  // namespace mw
