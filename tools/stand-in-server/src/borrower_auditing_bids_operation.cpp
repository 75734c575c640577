/*
 * Builds one page of a bid list from two sources: the bids published in this run, reshaped by
 * rowOf(), and after them the rows read from the data at install time, passed on unchanged. The
 * published bids sit in a shared BorrowerBids that is read again on each query, so a new bid or a
 * material submitted since shows in the next answer. Callers other than the demo user are refused
 * before any row is built.
 */
#include "borrower_auditing_bids_operation.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

BorrowerAuditingBidsOperation::BorrowerAuditingBidsOperation(nlohmann::json fileBids,
                                                             std::shared_ptr<BorrowerBids> bids,
                                                             std::string demoUserId)
    : fileBids_(std::move(fileBids)), bids_(std::move(bids)), demoUserId_(std::move(demoUserId)) {}

void BorrowerAuditingBidsOperation::install(OperationRegistry& operations, const DataFiles& data,
                                            std::shared_ptr<BorrowerBids> bids) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 90.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const BorrowerAuditingBidsOperation operation(file->second.value("bids", nlohmann::json::array()),
                                                  std::move(bids), profile.value("id", std::string()));
    operations.add(kCode, [operation](const ServiceQuery& query, DemoAccount&) { return operation(query); });
}

nlohmann::json BorrowerAuditingBidsOperation::rowOf(const BorrowerBids::Bid& bid) const {
    // The materials a fresh bid asks for stay to be handed in until the
    // material audit submits them; none has been turned down yet.
    const auto& materials = bids_->materialsOf(bid.userId);
    // Counts the required names for which the user has an entry still not submitted. A name
    // without an entry would not count, but publish() adds one for each required name. With three
    // names required and one of them submitted, the row says "2".
    const auto missing = std::count_if(
        bid.requiredMaterials.begin(), bid.requiredMaterials.end(), [&materials](const std::string& name) {
            return std::any_of(materials.begin(), materials.end(),
                               [&name](const BorrowerBids::Material& material) {
                                   return material.name == name && !material.submitted;
                               });
        });
    return {{"title", bid.title},
            {"id", bid.bidNo},
            {"product_item_count", std::to_string(missing)},
            {"user_item_count_false", "0"},
            {"small_image_filename", bid.imageFilename}};
}

nlohmann::json BorrowerAuditingBidsOperation::operator()(const ServiceQuery& query) const {
    const std::string userId = query.value("id");
    if (demoUserId_.empty() || userId != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    std::vector<nlohmann::json> rows;
    for (const BorrowerBids::Bid& bid : bids_->underAuditOf(userId)) rows.push_back(rowOf(bid));
    for (const nlohmann::json& bid : fileBids_) rows.push_back(bid);
    // Pages count from 1: for page 2 this gives (2 - 1) * 6 = 6, so rows 6 to 11 are taken.
    const std::size_t first = (pageOf(query.value("currPage")) - 1) * kPageSize;
    nlohmann::json page = nlohmann::json::array();
    // The test against rows.size() cuts the last page short and leaves a page past the end as an
    // empty array, not null.
    for (std::size_t index = first; index < rows.size() && index < first + kPageSize; ++index)
        page.push_back(rows[index]);
    return ServiceReply::success({{"totalNum", rows.size()}, {"page", std::move(page)}});
}

}  // namespace standin
