#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "demo_account.h"

namespace standin {

// What the tender screen is told about one bid and the lender (operation 15),
// and what a tender (operation 16) is checked against. The fixed part comes
// from data/15.json: its "reply" for every bid with the matching variant's
// reply laid over it (a merge, not a replacement).
// The live part comes from the account at every call: the balance and the
// bid's title, term, rate, repayment and what is still open, so a tender
// shows in the next terms.
class TenderTerms {
  public:
    // `data` is operation 15's data file.
    explicit TenderTerms(nlohmann::json data);

    // The terms of bid `borrowId` for the request `when` values come from;
    // nullopt for a bid the catalogue does not have.
    std::optional<nlohmann::json> termsFor(const std::string& borrowId, DemoAccount& account) const;

    // A bid whose "minTenderedSum" is below 1 is sold in shares.
    static bool soldInShares(const nlohmann::json& terms);
    // A number of the catalogue or the terms, given as a number or as text; 0 otherwise.
    static double number(const nlohmann::json& value);

  private:
    nlohmann::json data_;
};

}  // namespace standin
