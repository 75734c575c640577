#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// The demo lender's part in the auctions of others' creditor rights:
// - 55, the part "signId" (anyone may ask, as the client sends no user):
//   "assigneeWay", "collectCapital", "hightestBid" and "offerPrice", the
//   amounts as two-decimal texts, from data/55.json's "assignments".
// - 58, a raise of the demo lender's ("id") bid on transfer "sign" to
//   "NewBid" yuan (at most two decimals) with "dealPwd" (the deal password
//   through the wire cipher). Checked in this order: the lender, the transfer
//   in auction (status 0), the amount, above the highest bid, the password.
//   Accepted, the bid is both the lender's and the highest for the rest of the
//   run, so the next 55 shows it.
class AssigneeBidOperations {
  public:
    static constexpr const char* kDetails = "55";
    static constexpr const char* kRaise = "58";

    AssigneeBidOperations(nlohmann::json assignments, std::string demoUserId);

    // Registers 55 and 58 over data/55.json and the demo lender; the deal
    // password is the demo account's. Throws std::runtime_error when the
    // file or its member is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json details(const ServiceQuery& query) const;
    nlohmann::json raise(const ServiceQuery& query, const DemoAccount& account) const;

  private:
    // Shared by the copies the registry keeps, so a raise shows in the details.
    std::shared_ptr<nlohmann::json> assignments_;
    std::string demoUserId_;
};

}  // namespace standin
