/*
 * Shows the demo lender what is needed to bid on a creditor-right transfer, then takes the bid.
 * The handlers hold just the demo user's id; transfers, bids and balance live in the account
 * passed with each call, so a bid shows in the next information reply. A bid runs through its
 * refusals first, then lowers the usable balance and records itself, so a refused one leaves no
 * trace.
 */
#include "auction_operations.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"
#include "transfer_auctions.h"
#include "value_text.h"

namespace standin {

namespace {

// A user's name as others see it: its first character and "***".
std::string maskedName(const std::string& name) {
    if (name.empty()) return {};
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut falls after the whole
    // first character: a three-byte Chinese character gives a length of 3, a Latin letter 1.
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) ++length;
    return name.substr(0, length) + "***";
}

}  // namespace

void AuctionOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const AuctionOperations self(profile.value("id", std::string()));
    operations.add(kInformation, [self](const ServiceQuery& query, DemoAccount& demo) {
        return self.information(query, demo);
    });
    operations.add(kBid, [self](const ServiceQuery& query, DemoAccount& demo) {
        // The time is read per call and passed in, so bid itself does not depend on the clock.
        return self.bid(query, demo, std::chrono::system_clock::now());
    });
}

bool AuctionOperations::isDemoUser(const ServiceQuery& query) const {
    // With no demo user configured, a query without an "id" would otherwise compare equal and be
    // let in.
    return !demoUserId_.empty() && query.value("id") == demoUserId_;
}

nlohmann::json AuctionOperations::information(const ServiceQuery& query, const DemoAccount& account) const {
    if (!isDemoUser(query)) return refused("请先登录");
    const TransferAuctions& transfers = account.transferAuctions();
    const TransferAuctions::Auction* auction = transfers.find(query.value("creditorId"));
    if (auction == nullptr) return refused("该债权转让不存在");
    const nlohmann::json borrower = transfers.borrowerOf(*auction);
    return ServiceReply::success({{"availableBalance", twoDecimals(account.availableBalance())},
                                  {"principal", auction->principal},
                                  {"auctionBasePrice", auction->basePrice},
                                  {"payPassword", "1"},
                                  {"isDealPassword", auction->wantsDealPassword ? 1 : 0},
                                  {"title", auction->facts.value("title", "")},
                                  {"Name", maskedName(borrower.value("borrowername", ""))},
                                  {"creditRating", borrower.value("creditRating", "")}});
}

nlohmann::json AuctionOperations::bid(const ServiceQuery& query, DemoAccount& account,
                                      std::chrono::system_clock::time_point now) const {
    if (!isDemoUser(query)) return refused("请先登录");
    const std::string id = query.value("creditorId");
    const TransferAuctions::Auction* auction = account.transferAuctions().find(id);
    if (auction == nullptr) return refused("该债权转让不存在");
    const std::optional<double> amount = amountOf(query.value("amount"));
    if (!amount) return refused("出价金额格式错误");
    // Both limits are inclusive: with a base price of 1000 and a principal of 1500, bids of 1000
    // and 1500 pass while 999.99 and 1500.01 are refused. Earlier bids are not compared.
    if (*amount < auction->basePrice)
        return refused("出价不能低于竞拍底价" + twoDecimals(auction->basePrice) + "元");
    if (*amount > auction->principal)
        return refused("出价不能高于债权本金" + twoDecimals(auction->principal) + "元");
    if (auction->wantsDealPassword && !account.isDealPassword(query.value("dealPwd")))
        return refused("交易密码错误");
    // Checked last, so a wrong password is reported before a short balance. A bid equal to the
    // whole usable balance is accepted and leaves 0.
    if (*amount > account.availableBalance()) return refused("可用余额不足，请先充值");

    // The account amount is passed back unchanged and just the usable balance falls: 5000 usable
    // less a bid of 1200 leaves 3800.
    account.setBalances(account.accountAmount(), account.availableBalance() - *amount);
    // Named as the records show bidders: the login name's first letter and "***".
    account.transferAuctions().addBid(id, {account.loginName().substr(0, 1) + "***", *amount, now});
    return ServiceReply::success({{"msg", "竞拍成功"}});
}

}  // namespace standin
