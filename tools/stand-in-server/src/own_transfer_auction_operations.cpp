/*
 * Reads and closes auctions on the transfers of one shared book. The handlers hold copies of the
 * object that point to the same book, so a status written by close is there for later requests.
 * auction changes nothing and takes the current time as a parameter, while close makes all its
 * checks before its first write, so a refusal leaves the book as it was.
 */
#include "own_transfer_auction_operations.h"

#include <cstdlib>
#include <string>

#include "server_time.h"
#include "service_reply.h"

namespace standin {

namespace {

// The highest bid as a number: rows hold it as the reply's text.
double figureOf(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    // strtod gives 0 for text that starts with no number, where std::stod would throw; 0 then
    // counts as no bid in close.
    if (value.is_string()) return std::strtod(value.get<std::string>().c_str(), nullptr);
    return 0;
}

// A row without "status" reads as 0 and is not in auction, while one without "type" passes the
// second test: status 2 alone is in auction, status 2 with type 1 is not.
bool inAuction(const nlohmann::json& row) {
    const int status = row.value("status", 0);
    return (status == 1 || status == 2) && row.value("type", 0) != 1;
}

}  // namespace

void OwnTransferAuctionOperations::install(OperationRegistry& operations,
                                           std::shared_ptr<CreditorRightBook> book) {
    const OwnTransferAuctionOperations self(std::move(book));
    operations.add(kAuction, [self](const ServiceQuery& query, DemoAccount&) {
        return self.auction(query, std::chrono::system_clock::now());
    });
    operations.add(kClose, [self](const ServiceQuery& query, DemoAccount&) { return self.close(query); });
}

nlohmann::json OwnTransferAuctionOperations::auction(const ServiceQuery& query,
                                                     std::chrono::system_clock::time_point now) const {
    const nlohmann::json* row = book_->transfer(query.value("sign"));
    if (row == nullptr) return refused("该债权转让不存在");
    nlohmann::json end;
    const auto seconds = row->find("auctionEndsInSeconds");
    if (seconds != row->end() && seconds->is_number()) {
        // Counted from `now`, so 90 seconds asked at 12:00:00 ends at 12:01:30.0, and a later
        // request gets a later end.
        end = serverTimeText(now + std::chrono::seconds(seconds->get<long long>())) + ".0";
    }
    return ServiceReply::success(
        {{"bidRemainTime", end}, {"hightestBid", row->value("hightestBid", "0.00")}});
}

nlohmann::json OwnTransferAuctionOperations::close(const ServiceQuery& query) const {
    const std::string sign = query.value("sign");
    nlohmann::json* row = book_->transfer(sign);
    if (row == nullptr) return refused("该债权转让不存在");
    if (!inAuction(*row)) return refused("该债权不在竞拍中，不能成交");
    // A missing bid becomes null and then 0, so it is refused here too; 0.99 is refused and 1.00
    // closes.
    if (figureOf(row->value("hightestBid", nlohmann::json())) < 1)
        return refused("该债权暂无用户竞拍，不能成交");
    (*row)["status"] = kTransferAwaitingConfirmation;
    // Both pointers lead into the book itself, so these assignments are the whole update. A
    // transfer without an assignment still closes.
    if (nlohmann::json* assignment = book_->assignmentOnTransfer(sign))
        (*assignment)["status"] = kAssignmentAwaitingConfirmation;
    return ServiceReply::success({{"msg", "成交成功，等待确认"}});
}

}  // namespace standin
