/*
 * Turns a point rules reply into a new record, reading each figure from its own top-level member,
 * so one that is missing leaves the others unaffected.
 */
#include "borrow/credit_score_rule.h"

#include "net/reply.h"

namespace mw {

std::shared_ptr<CreditScoreRule> CreditScoreRule::fromReply(const kit::Value& reply) {
    auto rule = kit::make<CreditScoreRule>();
    rule->investpoints = replyInt(reply["investpoints"]);
    rule->creditLimit = replyInt(reply["creditLimit"]);
    rule->normalPayPoints = replyInt(reply["normalPayPoints"]);
    rule->auditItemCount = replyInt(reply["auditItemCount"]);
    rule->overDuePoints = replyInt(reply["overDuePoints"]);
    rule->fullBidPoints = replyInt(reply["fullBidPoints"]);
    return rule;
}

}  // namespace mw
