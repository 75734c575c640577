#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The users' follows of borrowers and favourite bids, kept for the run:
//
//   71:  "bidUserIdSign" (a demo bid's borrower), "id" (the user): follows,
//        answers the new record's "attentionId".
//   150: "attentionId": removes that follow.
//   72:  "bidIdSign" (a demo bid), "id" (the user): keeps the bid as a
//        favourite, answers the new record's "attentionBidId".
//   153: "bidId" (the bid's plain id), "userId": removes the favourite.
//
// Refused without a user, for a borrower or bid not in the catalogue, for a
// second follow or favourite of the same, and for a record that is not there.
// The bid detail (11) then shows the asking user's records as "attentionId"
// and "attentionBidId" (empty text for none), and the list of favourite bids
// (66, FavouriteBidsOperation) lists the user's favourites.
class BidAttentionOperations {
  public:
    static constexpr const char* kFollowCode = "71";
    static constexpr const char* kUnfollowCode = "150";
    static constexpr const char* kAddFavouriteCode = "72";
    static constexpr const char* kRemoveFavouriteCode = "153";

    // The bids (catalogue ids) user `userId` keeps as favourites, in the
    // order kept, as 72 and 153 leave them.
    using FavouriteBids = std::function<std::vector<std::string>(const std::string& userId)>;

    // Registers the four operations and lays the records over the bid
    // detail's replies; answers a reader of the favourites, for the list of
    // them. The detail (11) must be registered already; throws
    // std::logic_error otherwise.
    static FavouriteBids install(OperationRegistry& operations);

  private:
    struct Record {
        std::string id;
        std::string userId;
        // The borrower's signed id for a follow, the bid's id for a favourite.
        std::string subject;
    };
    struct Records {
        std::vector<Record> follows;
        std::vector<Record> favourites;
        int nextFollow = 3001;
        int nextFavourite = 5001;
    };

    static nlohmann::json follow(Records& records, const ServiceQuery& query, DemoAccount& account);
    static nlohmann::json unfollow(Records& records, const ServiceQuery& query);
    static nlohmann::json addFavourite(Records& records, const ServiceQuery& query, DemoAccount& account);
    static nlohmann::json removeFavourite(Records& records, const ServiceQuery& query);
    static void showOn(const Records& records, const ServiceQuery& query, nlohmann::json& detail);
};

}  // namespace standin
