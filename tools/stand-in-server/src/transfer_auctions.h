#pragma once

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

// The creditor rights on sale and their auctions as a run changes them, by
// transfer id: the fixed facts of data/33.json's "transfers" and, live, the
// highest bid, the number of bids and the bids of this run. The market (30),
// the detail (31) and the auction records (32) read it; only a bid (34)
// changes it. Empty until AuctionOperations seeds it.
class TransferAuctions {
  public:
    struct Bid {
        std::string name;
        double amount = 0;
        std::chrono::system_clock::time_point time;
    };
    struct Auction {
        // The transfer's entry of data/33.json as written.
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
    // `transfers` is data/33.json's "transfers". Throws std::runtime_error for
    // an entry without an "id".
    explicit TransferAuctions(const nlohmann::json& transfers);

    // nullptr for a transfer not on sale.
    const Auction* find(const std::string& id) const;
    // The ids on sale, in ascending order.
    std::vector<std::string> ids() const;

    // Records a bid already checked: the highest bid rises to `amount` when
    // it is higher, the count of bids grows by one. False for a transfer not
    // on sale.
    bool addBid(const std::string& id, Bid bid);

    // A figure of the data given as a number or as numeric text; 0 otherwise.
    static double number(const nlohmann::json& value);

  private:
    std::map<std::string, Auction> auctions_;
};

}  // namespace standin
