/*
 * Lists a user's favourite bids by joining ids kept elsewhere with the account's catalogue. At
 * install the file's starting favourites go through the registered 72 handler, the same way as
 * those a client adds, and then the list itself is registered. Each request gets the ids from the
 * favourites callback, looks up each bid, and has rowOf merge the bid's figures with its look from
 * the file.
 */
#include "favourite_bids_operation.h"

#include <stdexcept>

#include "bid_detail_operation.h"
#include "service_reply.h"

namespace standin {

namespace {

// The catalogue keeps its figures as text; the list sends numbers.
double numberOf(const nlohmann::json& bid, const char* key) {
    const auto value = bid.find(key);
    if (value == bid.end()) return 0;
    if (value->is_number()) return value->get<double>();
    if (!value->is_string()) return 0;
    try {
        // std::stod reads the leading number and ignores the rest, so "12.5%" gives 12.5. Text
        // that starts with no number throws, and the row shows 0.
        return std::stod(value->get<std::string>());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

FavouriteBidsOperation::FavouriteBidsOperation(nlohmann::json file,
                                               BidAttentionOperations::FavouriteBids favourites)
    : file_(std::move(file)), favourites_(std::move(favourites)) {}

void FavouriteBidsOperation::install(OperationRegistry& operations, const DataFiles& data,
                                     DemoAccount& account, BidAttentionOperations::FavouriteBids favourites) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 66.json");
    const OperationRegistry::Handler* keep = operations.find(BidAttentionOperations::kAddFavouriteCode);
    if (keep == nullptr) throw std::logic_error("favourites (72) must be registered before their list");
    const std::string lender =
        data.account().value("profile", nlohmann::json::object()).value("id", std::string());
    // 72 takes a signed bid id, so each plain id of the file is signed first. The replies are not
    // looked at, so a refused favourite does not stop the start.
    for (const auto& bid : file->second.value("demoFavourites", nlohmann::json::array())) {
        (*keep)(ServiceQuery::of({{"OPT", BidAttentionOperations::kAddFavouriteCode},
                                  {"body", ""},
                                  {"id", lender},
                                  {"bidIdSign", BidDetailOperation::bidSign(bid.get<std::string>())}}),
                account);
    }
    operations.add(kCode, FavouriteBidsOperation(file->second, std::move(favourites)));
}

nlohmann::json FavouriteBidsOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string user = query.value("id");
    if (user.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : favourites_(user)) {
        if (const nlohmann::json* bid = account.findBid(id)) list.push_back(rowOf(*bid));
    }
    return ServiceReply::success({{"msg", ""}, {"list", std::move(list)}});
}

nlohmann::json FavouriteBidsOperation::rowOf(const nlohmann::json& bid) const {
    // value() falls back only when the member is missing; one of another type throws, so the
    // catalogue must keep "id", "title" and "image_filename" as text.
    const std::string id = bid.value("id", std::string());
    const nlohmann::json looks = file_.value("looks", nlohmann::json::object());
    // A bid with an entry of its own gets just that entry: members it lacks are not filled in from
    // "otherLook".
    const nlohmann::json look =
        looks.contains(id) ? looks.at(id) : file_.value("otherLook", nlohmann::json::object());
    // The text id finds the look, while the row carries it as a number under both "id" and
    // "bid_id": "12" is sent as 12, and an id that is no number as 0.
    const auto number = static_cast<long long>(numberOf(bid, "id"));
    nlohmann::json row = {
        {"id", number},
        {"title", bid.value("title", std::string())},
        {"small_image_filename", bid.value("image_filename", std::string())},
        {"amount", numberOf(bid, "amount")},
        {"apr", numberOf(bid, "apr")},
        {"period", numberOf(bid, "period")},
        {"period_unit", static_cast<long long>(numberOf(bid, "period_unit"))},
        {"bid_id", number},
    };
    // The look's members come last, so its picture and term win.
    for (const auto& [key, value] : look.items()) row[key] = value;
    return row;
}

}  // namespace standin
