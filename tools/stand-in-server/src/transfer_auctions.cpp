#include "transfer_auctions.h"

#include <stdexcept>

namespace standin {

namespace {
std::string idOf(const nlohmann::json& entry) {
    const auto id = entry.find("id");
    if (id == entry.end() || id->is_null()) return {};
    return id->is_string() ? id->get<std::string>() : id->dump();
}
}  // namespace

TransferAuctions::TransferAuctions(const nlohmann::json& transfers) {
    if (!transfers.is_array()) throw std::runtime_error("33.json: \"transfers\" must be an array");
    for (const auto& entry : transfers) {
        const std::string id = entry.is_object() ? idOf(entry) : std::string();
        if (id.empty()) throw std::runtime_error("33.json: every transfer needs an \"id\"");
        Auction auction;
        auction.facts = entry;
        auction.principal = number(entry.value("principal", nlohmann::json()));
        auction.basePrice = number(entry.value("auctionBasePrice", nlohmann::json()));
        auction.maxPrice = number(entry.value("max_price", nlohmann::json()));
        auction.joinTimes = static_cast<long long>(number(entry.value("join_times", nlohmann::json())));
        auction.wantsDealPassword = number(entry.value("isDealPassword", nlohmann::json(1))) != 0;
        auctions_[id] = std::move(auction);
    }
}

double TransferAuctions::number(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return 0;
    try {
        return std::stod(value.get<std::string>());
    } catch (const std::exception&) {
        return 0;
    }
}

const TransferAuctions::Auction* TransferAuctions::find(const std::string& id) const {
    const auto found = auctions_.find(id);
    return found == auctions_.end() ? nullptr : &found->second;
}

std::vector<std::string> TransferAuctions::ids() const {
    std::vector<std::string> result;
    for (const auto& [id, auction] : auctions_) result.push_back(id);
    return result;
}

bool TransferAuctions::addBid(const std::string& id, Bid bid) {
    const auto found = auctions_.find(id);
    if (found == auctions_.end()) return false;
    Auction& auction = found->second;
    if (bid.amount > auction.maxPrice) auction.maxPrice = bid.amount;
    ++auction.joinTimes;
    auction.bids.push_back(std::move(bid));
    return true;
}

}  // namespace standin
