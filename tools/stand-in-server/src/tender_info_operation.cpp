/*
 * Answers a request for the terms of one bid by handing "borrowId" to the TenderTerms it shares
 * with TenderOperation, refusing unknown bids.
 */
#include "tender_info_operation.h"

#include "service_reply.h"

namespace standin {

nlohmann::json TenderInfoOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    std::optional<nlohmann::json> terms = terms_->termsFor(query.value("borrowId"), account);
    if (!terms) return ServiceReply::failure(ServiceReply::kRefused, "借款标不存在");
    return ServiceReply::success(std::move(*terms));
}

}  // namespace standin
