#pragma once

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

// The creditor rights on sale and their auctions as a run changes them: the
// one catalogue of data/transfers.json, by transfer id, with the highest bid,
// the number of bids and the bids of this run. The market (30), the detail
// (31), the auction (33, 34), its records (32) and the favourites (65, 73)
// all read it, so a transfer has the same facts wherever it shows; only a bid
// (34) changes it.
class TransferAuctions {
  public:
    struct Bid {
        std::string name;
        double amount = 0;
        std::chrono::system_clock::time_point time;
    };
    struct Auction {
        // The transfer's entry of data/transfers.json as written.
        nlohmann::json facts;
        double principal = 0;
        double basePrice = 0;
        double maxPrice = 0;
        long long joinTimes = 0;
        bool wantsDealPassword = true;
        // Bids made in this run, oldest first.
        std::vector<Bid> bids;
    };

    TransferAuctions() = default;
    // `catalogue` is data/transfers.json. Throws std::runtime_error for a
    // transfer without an "id" or "sign", an id twice, or a "borrower" that
    // "borrowers" does not hold.
    explicit TransferAuctions(const nlohmann::json& catalogue);

    // nullptr for a transfer not on sale.
    const Auction* find(const std::string& id) const;
    // The transfer whose "sign" this is; nullptr for none.
    const Auction* findBySign(const std::string& sign) const;
    // The ids on sale, in catalogue order.
    const std::vector<std::string>& ids() const { return order_; }
    // Whether some transfer on sale is sold by `seller` (its "debtUserIdSign").
    bool hasSeller(const std::string& seller) const;
    // The facts of the user who borrowed the money behind `auction`; an empty
    // object when the catalogue names none.
    nlohmann::json borrowerOf(const Auction& auction) const;

    // The bids 32 lists: this run's, newest first, then the catalogue's.
    nlohmann::json bidRows(const Auction& auction) const;

    // Records a bid already checked: the highest bid rises to `amount` when
    // it is higher, the count of bids grows by one. False for a transfer not
    // on sale.
    bool addBid(const std::string& id, Bid bid);

    // A figure of the data given as a number or as numeric text; 0 otherwise.
    static double number(const nlohmann::json& value);
    // An amount as the replies write it: a whole number without a fraction.
    static nlohmann::json figure(double value);

  private:
    std::map<std::string, Auction> auctions_;
    std::vector<std::string> order_;
    nlohmann::json borrowers_ = nlohmann::json::object();
};

}  // namespace standin
