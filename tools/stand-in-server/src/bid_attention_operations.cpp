/*
 * Keeps follows and favourites in one set of records shared by four handlers, a wrapper around the
 * bid detail and a reader handed back to the caller. A request names a borrower or bid by signed
 * id, which is checked against the catalogue before a record is made. Follows store the signed
 * borrower id, favourites the plain bid id, and lookups must use the same form. The detail must be
 * registered first, because its handler is copied and called before the records are added to its
 * reply.
 */
#include "bid_attention_operations.h"

#include <algorithm>
#include <stdexcept>

#include "bid_detail_operation.h"
#include "service_reply.h"

namespace standin {

namespace {

// The catalogue id of the bid whose signed id (or whose borrower's, with
// `borrower`) is `sign`; empty when none has it.
std::string bidIdBySign(DemoAccount& account, const std::string& sign, bool borrower) {
    // The signed id is not taken apart; each bid's own is computed and compared. With `borrower`
    // set, "borrower-7" finds bid "7", while "bid-7" finds nothing. A bid without an id yields
    // empty text, which callers read as not found.
    for (const auto& bid : account.bids()) {
        const std::string id = bid.value("id", std::string());
        if ((borrower ? BidDetailOperation::borrowerSign(id) : BidDetailOperation::bidSign(id)) == sign)
            return id;
    }
    return {};
}

// The list's type is a parameter so that one helper serves both kinds: a const list gives showOn
// read-only iterators, a mutable one gives iterators that erase accepts.
template <class List, class Match>
auto findIn(List& list, Match match) {
    return std::find_if(list.begin(), list.end(), match);
}

}  // namespace

BidAttentionOperations::FavouriteBids BidAttentionOperations::install(OperationRegistry& operations) {
    // Looked up before anything is registered, so the throw leaves the registry as it was.
    const OperationRegistry::Handler* detail = operations.find(BidDetailOperation::kCode);
    if (detail == nullptr)
        throw std::logic_error("the bid detail (11) must be registered before its follows");
    // Every handler and the returned reader hold a share, so the records live as long as any of
    // them.
    auto records = std::make_shared<Records>();
    operations.add(kFollowCode, [records](const ServiceQuery& query, DemoAccount& account) {
        return follow(*records, query, account);
    });
    operations.add(kUnfollowCode,
                   [records](const ServiceQuery& query, DemoAccount&) { return unfollow(*records, query); });
    operations.add(kAddFavouriteCode, [records](const ServiceQuery& query, DemoAccount& account) {
        return addFavourite(*records, query, account);
    });
    operations.add(kRemoveFavouriteCode, [records](const ServiceQuery& query, DemoAccount&) {
        return removeFavourite(*records, query);
    });
    // The copied handler is called inside the new one. Looking code 11 up again at request time
    // could find this wrapper itself.
    operations.add(BidDetailOperation::kCode,
                   [records, detail = *detail](const ServiceQuery& query, DemoAccount& account) {
                       nlohmann::json reply = detail(query, account);
                       showOn(*records, query, reply);
                       return reply;
                   });
    // Reads the shared records at each call, so it reflects later additions and removals. Records
    // are appended, which keeps the order in which the bids were added.
    return [records](const std::string& userId) {
        std::vector<std::string> bids;
        for (const Record& favourite : records->favourites) {
            if (favourite.userId == userId) bids.push_back(favourite.subject);
        }
        return bids;
    };
}

// The checks go from user to borrower to duplicate, and a record is added only when all pass.
nlohmann::json BidAttentionOperations::follow(Records& records, const ServiceQuery& query,
                                              DemoAccount& account) {
    const std::string user = query.value("id");
    const std::string borrower = query.value("bidUserIdSign");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    if (bidIdBySign(account, borrower, true).empty())
        return ServiceReply::failure(ServiceReply::kRefused, "借款人不存在");
    // The same borrower may be followed by different users; only the pair of user and borrower
    // must be unique.
    const auto same = [&](const Record& r) { return r.userId == user && r.subject == borrower; };
    if (findIn(records.follows, same) != records.follows.end())
        return ServiceReply::failure(ServiceReply::kRefused, "您已关注过该借款人");
    // The counter only goes up: after 3001 is removed, following again gives 3002, so an old id
    // never points to a newer record.
    const std::string id = std::to_string(records.nextFollow++);
    records.follows.push_back({id, user, borrower});
    return ServiceReply::success({{"msg", "关注成功"}, {"attentionId", id}});
}

// The record id alone selects the follow, the one the follow's reply and the detail give as
// "attentionId".
nlohmann::json BidAttentionOperations::unfollow(Records& records, const ServiceQuery& query) {
    const std::string id = query.value("attentionId");
    const auto found = findIn(records.follows, [&](const Record& r) { return r.id == id; });
    if (found == records.follows.end())
        return ServiceReply::failure(ServiceReply::kRefused, "关注记录不存在");
    records.follows.erase(found);
    return ServiceReply::success({{"msg", "取消关注成功"}});
}

nlohmann::json BidAttentionOperations::addFavourite(Records& records, const ServiceQuery& query,
                                                    DemoAccount& account) {
    const std::string user = query.value("id");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    // Turns the signed id into the plain one, "bid-7" into "7". The record must hold the plain
    // form because removeFavourite and the detail compare with it.
    const std::string bid = bidIdBySign(account, query.value("bidIdSign"), false);
    if (bid.empty()) return ServiceReply::failure(ServiceReply::kRefused, "该标的不存在");
    const auto same = [&](const Record& r) { return r.userId == user && r.subject == bid; };
    if (findIn(records.favourites, same) != records.favourites.end())
        return ServiceReply::failure(ServiceReply::kRefused, "您已收藏过该标");
    const std::string id = std::to_string(records.nextFavourite++);
    records.favourites.push_back({id, user, bid});
    return ServiceReply::success({{"msg", "收藏成功"}, {"attentionBidId", id}});
}

// Unlike unfollow, this finds the record by user and plain bid id. The favourite's own id is not
// read.
nlohmann::json BidAttentionOperations::removeFavourite(Records& records, const ServiceQuery& query) {
    const std::string user = query.value("userId");
    const std::string bid = query.value("bidId");
    const auto found =
        findIn(records.favourites, [&](const Record& r) { return r.userId == user && r.subject == bid; });
    // The end test must come before the erase below, since erasing the end iterator is undefined.
    if (user.empty() || found == records.favourites.end())
        return ServiceReply::failure(ServiceReply::kRefused, "您未收藏该标");
    records.favourites.erase(found);
    return ServiceReply::success({{"msg", "取消收藏成功"}});
}

// Changes the finished reply in place. It relies on the detail giving "bidUserIdSign" in the
// signed form and "borrowid" in the plain form, matching the subjects of follows and favourites.
void BidAttentionOperations::showOn(const Records& records, const ServiceQuery& query,
                                    nlohmann::json& detail) {
    const std::string user = query.value("userId");
    // Without a user, or on a refusal, the reply stays untouched and gets neither key.
    if (user.empty() || detail.value("error", std::string()) != ServiceReply::kSuccess) return;
    const std::string borrower = detail.value("bidUserIdSign", std::string());
    const std::string bid = detail.value("borrowid", std::string());
    const auto follow =
        findIn(records.follows, [&](const Record& r) { return r.userId == user && r.subject == borrower; });
    const auto favourite =
        findIn(records.favourites, [&](const Record& r) { return r.userId == user && r.subject == bid; });
    // Both keys are written even without a record, so the client finds empty text instead of a
    // missing key.
    detail["attentionId"] = follow == records.follows.end() ? std::string() : follow->id;
    detail["attentionBidId"] = favourite == records.favourites.end() ? std::string() : favourite->id;
}

}  // namespace standin
