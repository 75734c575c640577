#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The users each user follows, as the followed-users lists show them, over
// the follows 71 makes and 150 ends:
//
//   67:  "id" (the user): that user's follows, data/67.json's "demoFollows"
//        of the demo lender first, then those 71 made in this run, each a
//        row whose "id" is the follow record's (the "attentionId" 150
//        takes). Refused without "id".
//   71:  as before; a follow it makes is listed by the next 67, shown with
//        67.json's "people" entry of the followed sign. A second follow of a
//        user the file already follows is refused.
//   150: "attentionId" of a listed follow ends it: gone from the next 67,
//        and a seller's from 31's "attentionId". A follow of this run is
//        ended by the operation that made it.
//   31:  with "userId", "attentionId" also while that user keeps a follow of
//        the file of the transfer's seller.
//
// Install after the bid and transfer details' follows (std::logic_error
// otherwise).
class FollowedUsersOperation {
  public:
    static constexpr const char* kList = "67";
    static constexpr const char* kFollow = "71";
    static constexpr const char* kUnfollow = "150";
    static constexpr const char* kTransferDetail = "31";

    // Throws std::runtime_error when data/67.json is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

  private:
    struct Follow {
        std::string id;
        std::string userId;
        // The followed user's signed id: a seller's "debtUserIdSign" or a
        // borrower's "bidUserIdSign".
        std::string sign;
        nlohmann::json row;
        // From the file: no other operation knows it.
        bool fromFile = false;
    };
    struct Follows {
        std::vector<Follow> records;
        nlohmann::json people;
    };

    static nlohmann::json list(const Follows& follows, const ServiceQuery& query);
    static nlohmann::json follow(Follows& follows, const ServiceQuery& query, DemoAccount& account,
                                 const OperationRegistry::Handler& next);
    static nlohmann::json unfollow(Follows& follows, const ServiceQuery& query, DemoAccount& account,
                                   const OperationRegistry::Handler& next);
    static void showOn(const Follows& follows, const ServiceQuery& query, nlohmann::json& detail);
};

}  // namespace standin
