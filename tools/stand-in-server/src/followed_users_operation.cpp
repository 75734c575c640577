/*
 * Adds a list of followed users and wraps the follow, unfollow and transfer-detail handlers
 * registered before it. The four new handlers share one Follows, so what one changes the next
 * request to another sees. Follows from the file are known here alone and are refused, ended and
 * shown here. Follows of this run are made and ended by the wrapped handlers, and the records here
 * change only after those report success.
 */
#include "followed_users_operation.h"

#include <algorithm>
#include <stdexcept>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// An id as the lists send ids: a number when it is one.
nlohmann::json idValue(const std::string& text) {
    // At most 17 digits keep std::stoll within 64 bits, so it cannot throw. Longer or mixed ids
    // stay text, and leading zeros are lost: "007" becomes 7.
    if (!text.empty() && text.size() < 18 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stoll(text);
    return text;
}

}  // namespace

void FollowedUsersOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kList);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 67.json");
    const OperationRegistry::Handler* follow = operations.find(kFollow);
    const OperationRegistry::Handler* unfollow = operations.find(kUnfollow);
    const OperationRegistry::Handler* detail = operations.find(kTransferDetail);
    if (follow == nullptr || unfollow == nullptr || detail == nullptr)
        throw std::logic_error("the follows (71, 150) and the transfer detail (31) must be registered first");

    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const std::string demoUser = profile.value("id", std::string());
    // The handlers are stored as copyable functions, so they hold the follows by shared pointer;
    // with a copy each, a new follow would not reach the list.
    auto follows = std::make_shared<Follows>();
    follows->people = file->second.value("people", nlohmann::json::object());
    for (const nlohmann::json& row : file->second.value("demoFollows", nlohmann::json::array())) {
        nlohmann::json shown = row;
        // The file's own "user_id" is overwritten, so the rows suit whichever demo lender the
        // account data names.
        shown["user_id"] = idValue(demoUser);
        follows->records.push_back({textOf(row.value("id", nlohmann::json())), demoUser,
                                    row.value("sign", std::string()), shown, true});
    }

    operations.add(kList,
                   [follows](const ServiceQuery& query, DemoAccount&) { return list(*follows, query); });
    // The earlier handler is copied into the lambda before add puts the wrapper under the same
    // code. Looking it up by code at call time would find the wrapper itself and recurse.
    operations.add(kFollow, [follows, next = *follow](const ServiceQuery& query, DemoAccount& account) {
        return FollowedUsersOperation::follow(*follows, query, account, next);
    });
    operations.add(kUnfollow, [follows, next = *unfollow](const ServiceQuery& query, DemoAccount& account) {
        return FollowedUsersOperation::unfollow(*follows, query, account, next);
    });
    operations.add(kTransferDetail,
                   [follows, next = *detail](const ServiceQuery& query, DemoAccount& account) {
                       nlohmann::json reply = next(query, account);
                       showOn(*follows, query, reply);
                       return reply;
                   });
}

nlohmann::json FollowedUsersOperation::list(const Follows& follows, const ServiceQuery& query) {
    const std::string user = query.value("id");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    nlohmann::json rows = nlohmann::json::array();
    for (const Follow& record : follows.records) {
        if (record.userId == user) rows.push_back(record.row);
    }
    return ServiceReply::success({{"msg", ""}, {"list", std::move(rows)}});
}

nlohmann::json FollowedUsersOperation::follow(Follows& follows, const ServiceQuery& query,
                                              DemoAccount& account, const OperationRegistry::Handler& next) {
    const std::string user = query.value("id");
    const std::string sign =
        query.has("debtUserIdSign") ? query.value("debtUserIdSign") : query.value("bidUserIdSign");
    // Only follows of the file are checked, since the wrapped handler does not know them and could
    // not refuse a repeat. A repeated follow from this run is left to that handler.
    const auto kept = std::find_if(follows.records.begin(), follows.records.end(), [&](const Follow& r) {
        return r.fromFile && r.userId == user && r.sign == sign;
    });
    if (!user.empty() && kept != follows.records.end())
        return ServiceReply::failure(ServiceReply::kRefused, "您已关注过该用户");

    nlohmann::json reply = next(query, account);
    // A refusal goes back unchanged and leaves no record, so the list shows no follow that was not
    // made.
    if (reply.value("error", std::string()) != ServiceReply::kSuccess) return reply;
    const std::string id = textOf(reply.value("attentionId", nlohmann::json()));
    // A sign without an entry in "people" still gets a full row: user id 0, the default picture
    // and the sign itself as the name.
    const nlohmann::json person = follows.people.value(sign, nlohmann::json::object());
    const nlohmann::json row = {
        {"attention_user_id", person.value("attention_user_id", nlohmann::json(0))},
        {"attention_user_photo", person.value("attention_user_photo", nlohmann::json("/images/avatar.png"))},
        {"attention_user_name", person.value("attention_user_name", nlohmann::json(sign))},
        {"sign", sign},
        {"signAttentionUserId", "au-sign-" + id},
        {"user_id", idValue(user)},
        {"id", idValue(id)}};
    // The record keeps the id as text for 150 to compare, while the row sends it as a number where
    // it can: for "205" the row has 205 and "au-sign-205".
    follows.records.push_back({id, user, sign, row, false});
    return reply;
}

nlohmann::json FollowedUsersOperation::unfollow(Follows& follows, const ServiceQuery& query,
                                                DemoAccount& account,
                                                const OperationRegistry::Handler& next) {
    const std::string id = query.value("attentionId");
    // An empty id matches no record, so it goes to the wrapped handler like any unknown id, and
    // that handler words the answer.
    const auto found = std::find_if(follows.records.begin(), follows.records.end(),
                                    [&](const Follow& r) { return !id.empty() && r.id == id; });
    if (found == follows.records.end()) return next(query, account);
    // The wrapped handler has never seen a follow of the file, so it is not asked; dropping the
    // record is all that ends it.
    if (found->fromFile) {
        follows.records.erase(found);
        return ServiceReply::success({{"msg", "取消关注成功"}});
    }
    nlohmann::json reply = next(query, account);
    // The record goes only after the wrapped handler agrees, so a refused unfollow stays in the
    // list.
    if (reply.value("error", std::string()) == ServiceReply::kSuccess) follows.records.erase(found);
    return reply;
}

void FollowedUsersOperation::showOn(const Follows& follows, const ServiceQuery& query,
                                    nlohmann::json& detail) {
    const std::string user = query.value("userId");
    // An "attentionId" already in the reply was set by the wrapped handler and is kept. Failed
    // replies and queries without a user are left as they are.
    if (user.empty() || detail.contains("attentionId") ||
        detail.value("error", std::string()) != ServiceReply::kSuccess)
        return;
    const std::string seller = detail.value("debtUserIdSign", std::string());
    for (const Follow& record : follows.records) {
        // The check for an empty seller keeps a detail without a sign from matching a file record
        // that has none either.
        if (record.fromFile && record.userId == user && !seller.empty() && record.sign == seller) {
            detail["attentionId"] = record.id;
            return;
        }
    }
}

}  // namespace standin
