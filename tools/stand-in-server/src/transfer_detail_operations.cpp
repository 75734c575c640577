#include "transfer_detail_operations.h"

#include <algorithm>
#include <stdexcept>

#include "server_time.h"
#include "service_reply.h"

namespace standin {

namespace {

std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

// The moment `offset` seconds from `now` as the server writes it, cut to
// `length` characters; null for a null offset.
nlohmann::json momentText(const nlohmann::json& offset, std::chrono::system_clock::time_point now,
                          std::size_t length) {
    if (!offset.is_number()) return nullptr;
    return serverTimeText(now + std::chrono::seconds(offset.get<long long>())).substr(0, length);
}

// Members of a transfer entry that are not the reply's.
constexpr const char* kEntryOnly[] = {"seller", "endsInSeconds", "repaysInSeconds", "isQuality"};

}  // namespace

TransferDetailOperations::TransferDetailOperations(nlohmann::json data,
                                                   CollectedTransferOperations favourites)
    : data_(std::move(data)), favourites_(std::move(favourites)) {}

void TransferDetailOperations::install(OperationRegistry& operations, const DataFiles& data,
                                       const CollectedTransferOperations& favourites) {
    const auto file = data.operations().find(kDetail);
    if (file == data.operations().end())
        throw std::runtime_error(std::string("the data has no ") + kDetail + ".json");
    const OperationRegistry::Handler* bidFollow = operations.find(kFollow);
    const OperationRegistry::Handler* bidUnfollow = operations.find(kUnfollow);
    if (bidFollow == nullptr || bidUnfollow == nullptr)
        throw std::logic_error("the bid detail's follows must be registered before a transfer's");

    const TransferDetailOperations self(file->second, favourites);
    operations.add(kDetail, [self](const ServiceQuery& query, DemoAccount&) {
        return self.detail(query, std::chrono::system_clock::now());
    });
    operations.add(kKeep, [self](const ServiceQuery& query, DemoAccount&) { return self.keep(query); });
    operations.add(kFollow, [self, next = *bidFollow](const ServiceQuery& query, DemoAccount& account) {
        return query.has("debtUserIdSign") ? self.follow(query) : next(query, account);
    });
    operations.add(kUnfollow, [self, next = *bidUnfollow](const ServiceQuery& query, DemoAccount& account) {
        if (auto answer = self.unfollow(query)) return *answer;
        return next(query, account);
    });
}

const nlohmann::json* TransferDetailOperations::transfer(const char* key, const std::string& value) const {
    if (value.empty()) return nullptr;
    const auto transfers = data_.find("transfers");
    if (transfers == data_.end() || !transfers->is_array()) return nullptr;
    for (const auto& entry : *transfers) {
        if (entry.is_object() && entry.contains(key) && textOf(entry[key]) == value) return &entry;
    }
    return nullptr;
}

std::string TransferDetailOperations::followOf(const std::string& userId, const std::string& seller) const {
    for (const auto& record : follows_->records) {
        if (record.userId == userId && record.seller == seller) return record.id;
    }
    return {};
}

nlohmann::json TransferDetailOperations::detail(const ServiceQuery& query,
                                                std::chrono::system_clock::time_point now) const {
    const nlohmann::json* entry = transfer("id", query.value("id"));
    if (entry == nullptr)
        return data_.value("reply", ServiceReply::failure(ServiceReply::kRefused, "该债权转让不存在"));

    const std::string seller = entry->value("seller", std::string());
    nlohmann::json reply =
        data_.value("sellers", nlohmann::json::object()).value(seller, nlohmann::json::object());
    reply.update(*entry);
    for (const char* key : kEntryOnly) reply.erase(key);
    reply["debtUserIdSign"] = seller;
    reply["remainTime"] = momentText(entry->value("endsInSeconds", nlohmann::json()), now, 19);
    reply["receiveTime"] = momentText(entry->value("repaysInSeconds", nlohmann::json()), now, 10);

    const std::string user = query.value("userId");
    if (!user.empty()) {
        if (const std::string follow = followOf(user, seller); !follow.empty()) reply["attentionId"] = follow;
        if (user == favourites_.demoUserId()) {
            const std::string kept = favourites_.keptAs(textOf(entry->value("id", nlohmann::json())));
            if (!kept.empty()) reply["attentionDebtId"] = kept;
        }
    }
    return ServiceReply::success(std::move(reply));
}

nlohmann::json TransferDetailOperations::keep(const ServiceQuery& query) const {
    if (favourites_.demoUserId().empty() || query.value("id") != favourites_.demoUserId())
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const nlohmann::json* entry = transfer("sign", query.value("sign"));
    if (entry == nullptr) return ServiceReply::failure(ServiceReply::kRefused, "该债权转让不存在");
    // The row the favourites list shows for it.
    const nlohmann::json row{
        {"invest_transfer_id", entry->value("id", nlohmann::json())},
        {"transfer_title", entry->value("creditorTitle", nlohmann::json())},
        {"transfer_reason", entry->value("creditorReason", nlohmann::json())},
        {"apr", entry->value("apr", nlohmann::json())},
        {"debt_amount", entry->value("principal", nlohmann::json())},
        {"transfer_price", entry->value("auctionBasePrice", nlohmann::json())},
        {"max_offer_price", entry->value("maxOfferPrice", nlohmann::json())},
        {"is_quality_debt", entry->value("isQuality", false)},
        {"endsInSeconds", entry->value("endsInSeconds", nlohmann::json())},
        {"repaysInSeconds", entry->value("repaysInSeconds", nlohmann::json())},
    };
    const std::string id = favourites_.keep(row);
    if (id.empty()) return ServiceReply::failure(ServiceReply::kRefused, "您已收藏过该债权");
    return ServiceReply::success({{"msg", "收藏成功"}, {"attentionDebtId", id}});
}

nlohmann::json TransferDetailOperations::follow(const ServiceQuery& query) const {
    const std::string user = query.value("id");
    const std::string seller = query.value("debtUserIdSign");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    if (!data_.value("sellers", nlohmann::json::object()).contains(seller))
        return ServiceReply::failure(ServiceReply::kRefused, "该用户不存在");
    if (!followOf(user, seller).empty())
        return ServiceReply::failure(ServiceReply::kRefused, "您已关注过该用户");
    const std::string id = std::to_string(follows_->next++);
    follows_->records.push_back({id, user, seller});
    return ServiceReply::success({{"msg", "关注成功"}, {"attentionId", id}});
}

std::optional<nlohmann::json> TransferDetailOperations::unfollow(const ServiceQuery& query) const {
    const std::string id = query.value("attentionId");
    auto& records = follows_->records;
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Follow& r) { return r.id == id; });
    if (id.empty() || found == records.end()) return std::nullopt;
    records.erase(found);
    return ServiceReply::success({{"msg", "取消关注成功"}});
}

}  // namespace standin
