/*
 * Answers the four codes from the account's auctions, the favourites and a list of follows.
 * install() copies one object into four handlers, and the copies share the follow list through a
 * shared_ptr, so a follow made by one handler shows in the detail and can be removed by another.
 * For the two follow codes the handler registered earlier is wrapped, and it still answers the
 * requests that do not concern a seller.
 */
#include "transfer_detail_operations.h"

#include <algorithm>
#include <stdexcept>

#include "server_time.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// The moment `offset` seconds from `now` as the server writes it, cut to
// `length` characters; null for a null offset.
nlohmann::json momentText(const nlohmann::json& offset, std::chrono::system_clock::time_point now,
                          std::size_t length) {
    // The offset is in whole seconds; a missing one arrives here as null and stays null in the
    // reply.
    if (!offset.is_number()) return nullptr;
    return serverTimeText(now + std::chrono::seconds(offset.get<long long>())).substr(0, length);
}

}  // namespace

TransferDetailOperations::TransferDetailOperations(CollectedTransferOperations favourites)
    : favourites_(std::move(favourites)) {}

void TransferDetailOperations::install(OperationRegistry& operations,
                                       const CollectedTransferOperations& favourites) {
    // Both earlier handlers are looked up first, because the add() calls below register new ones
    // under the same codes.
    const OperationRegistry::Handler* bidFollow = operations.find(kFollow);
    const OperationRegistry::Handler* bidUnfollow = operations.find(kUnfollow);
    if (bidFollow == nullptr || bidUnfollow == nullptr)
        throw std::logic_error("the bid detail's follows must be registered before a transfer's");

    // The lambdas each hold a copy of this object, but `follows_` points at one list for all of
    // them. The follows therefore live with the handlers and not in the DemoAccount passed to a
    // call.
    const TransferDetailOperations self(favourites);
    operations.add(kDetail, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.detail(query, account.transferAuctions(), std::chrono::system_clock::now());
    });
    operations.add(kKeep, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.keep(query, account.transferAuctions());
    });
    // `next` is a copy of the earlier handler, kept inside the new one so that it can still be
    // called. The presence of "debtUserIdSign" decides: a request naming an unknown seller is
    // refused by follow() and not passed on.
    operations.add(kFollow, [self, next = *bidFollow](const ServiceQuery& query, DemoAccount& account) {
        return query.has("debtUserIdSign") ? self.follow(query, account.transferAuctions())
                                           : next(query, account);
    });
    operations.add(kUnfollow, [self, next = *bidUnfollow](const ServiceQuery& query, DemoAccount& account) {
        // An unfollow request carries only a record id, so the sellers' records are tried first,
        // and an id that is not among them falls through to the earlier handler.
        if (auto answer = self.unfollow(query)) return *answer;
        return next(query, account);
    });
}

// Returns "" when there is no such follow. Record ids are printed numbers, so a found one is never
// empty and callers can test for that.
std::string TransferDetailOperations::followOf(const std::string& userId, const std::string& seller) const {
    for (const auto& record : follows_->records) {
        if (record.userId == userId && record.seller == seller) return record.id;
    }
    return {};
}

nlohmann::json TransferDetailOperations::detail(const ServiceQuery& query, const TransferAuctions& transfers,
                                                std::chrono::system_clock::time_point now) const {
    const TransferAuctions::Auction* auction = transfers.find(query.value("id"));
    if (auction == nullptr) return ServiceReply::failure(ServiceReply::kRefused, "该债权转让不存在");

    const nlohmann::json& facts = auction->facts;
    const std::string seller = facts.value("seller", std::string());
    nlohmann::json reply = transfers.borrowerOf(*auction);
    // The reply is built in layers in which the later one wins: the borrower's facts, then the
    // loan's, then the transfer's own. An "id" among the borrower's facts is thus replaced by the
    // transfer's id below; setting the transfer's members earlier would let the other layers
    // overwrite them.
    reply.update(facts.value("loan", nlohmann::json::object()));
    reply["id"] = facts.value("id", nlohmann::json());
    reply["sign"] = facts.value("sign", nlohmann::json());
    reply["debtNo"] = facts.value("debtNo", nlohmann::json());
    reply["creditorTitle"] = facts.value("title", nlohmann::json());
    reply["creditorReason"] = facts.value("reason", nlohmann::json());
    reply["creditorStatus"] = facts.value("creditorStatus", nlohmann::json());
    reply["apr"] = facts.value("apr", nlohmann::json());
    // The three amounts come from the parsed numbers and not from `facts`, since bids raise
    // `maxPrice` while the entry stays as loaded.
    reply["principal"] = TransferAuctions::figure(auction->principal);
    reply["auctionBasePrice"] = TransferAuctions::figure(auction->basePrice);
    reply["maxOfferPrice"] = TransferAuctions::figure(auction->maxPrice);
    reply["debtUserIdSign"] = seller;
    reply["remainTime"] = momentText(facts.value("endsInSeconds", nlohmann::json()), now, 19);
    reply["receiveTime"] = momentText(facts.value("repaysInSeconds", nlohmann::json()), now, 10);

    const std::string user = query.value("userId");
    if (!user.empty()) {
        if (const std::string follow = followOf(user, seller); !follow.empty()) reply["attentionId"] = follow;
        // Any user can follow a seller, but the favourites belong to the demo user alone, so
        // nobody else is shown "attentionDebtId". The catalogue may hold the id as a number or as
        // text, and textOf() gives both the same form for the lookup.
        if (user == favourites_.demoUserId()) {
            const std::string kept = favourites_.keptAs(textOf(facts.value("id", nlohmann::json())));
            if (!kept.empty()) reply["attentionDebtId"] = kept;
        }
    }
    return ServiceReply::success(std::move(reply));
}

nlohmann::json TransferDetailOperations::keep(const ServiceQuery& query,
                                              const TransferAuctions& transfers) const {
    // Without the first test, a request with no "id" would match an empty demo user id and pass as
    // logged in.
    if (favourites_.demoUserId().empty() || query.value("id") != favourites_.demoUserId())
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const TransferAuctions::Auction* auction = transfers.findBySign(query.value("sign"));
    if (auction == nullptr) return ServiceReply::failure(ServiceReply::kRefused, "该债权转让不存在");
    // An empty answer from the favourites is taken to mean that the transfer is kept already.
    const std::string id = favourites_.keep(auction->facts.value("id", nlohmann::json()));
    if (id.empty()) return ServiceReply::failure(ServiceReply::kRefused, "您已收藏过该债权");
    return ServiceReply::success({{"msg", "收藏成功"}, {"attentionDebtId", id}});
}

nlohmann::json TransferDetailOperations::follow(const ServiceQuery& query,
                                                const TransferAuctions& transfers) const {
    const std::string user = query.value("id");
    const std::string seller = query.value("debtUserIdSign");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    // hasSeller() is false for an empty seller too, so a blank "debtUserIdSign" ends here.
    if (!transfers.hasSeller(seller)) return ServiceReply::failure(ServiceReply::kRefused, "该用户不存在");
    if (!followOf(user, seller).empty())
        return ServiceReply::failure(ServiceReply::kRefused, "您已关注过该用户");
    // Taken only after the checks, so a refused follow uses up no number. Ids are not reused:
    // follow, unfollow and follow again gives 8001, then 8002. The method can be const because the
    // counter sits behind the shared pointer.
    const std::string id = std::to_string(follows_->next++);
    follows_->records.push_back({id, user, seller});
    return ServiceReply::success({{"msg", "关注成功"}, {"attentionId", id}});
}

std::optional<nlohmann::json> TransferDetailOperations::unfollow(const ServiceQuery& query) const {
    const std::string id = query.value("attentionId");
    auto& records = follows_->records;
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Follow& r) { return r.id == id; });
    // nullopt means "not one of these records" and is no failure; the handler set up in install()
    // then asks the earlier one.
    if (id.empty() || found == records.end()) return std::nullopt;
    records.erase(found);
    return ServiceReply::success({{"msg", "取消关注成功"}});
}

}  // namespace standin
