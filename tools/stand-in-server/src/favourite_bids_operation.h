#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "bid_attention_operations.h"
#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// 66, the bids user "id" keeps as favourites: one row per favourite of
// BidAttentionOperations (kept by 72, removed by 153), in the order kept,
// each the catalogue's bid with its look of data/66.json (picture, status,
// credit level, material counts; "otherLook" for a bid without one). A
// favourite whose bid has left the catalogue is left out. Refused without
// "id".
class FavouriteBidsOperation {
  public:
    static constexpr const char* kCode = "66";

    FavouriteBidsOperation(nlohmann::json file, BidAttentionOperations::FavouriteBids favourites);

    // Keeps the file's "demoFavourites" for the demo lender through 72, then
    // registers 66. Throws std::runtime_error when the file is missing and
    // std::logic_error when 72 is not registered.
    static void install(OperationRegistry& operations, const DataFiles& data, DemoAccount& account,
                        BidAttentionOperations::FavouriteBids favourites);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json rowOf(const nlohmann::json& bid) const;

    nlohmann::json file_;
    BidAttentionOperations::FavouriteBids favourites_;
};

}  // namespace standin
