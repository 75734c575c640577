/*
 * Loads the transfer catalogue into a map of auctions keyed by id, with a vector beside it for the
 * catalogue's order, and answers lookups over both. The constructor checks an entry before storing
 * it, so later lookups can count on an id, a sign and a borrower that is either absent or known.
 * An auction keeps its raw JSON entry beside the numbers parsed from it. addBid() changes the
 * parsed numbers and the bid list but not the entry, so the live highest bid is `maxPrice`.
 */
#include "transfer_auctions.h"

#include <cmath>
#include <stdexcept>

namespace standin {

namespace {

// Missing and null members both read as "", and a number is written as JSON text, so an id of 12
// and an id of "12" give the same key.
std::string entryText(const nlohmann::json& entry, const char* key) {
    const auto value = entry.find(key);
    if (value == entry.end() || value->is_null()) return {};
    return value->is_string() ? value->get<std::string>() : value->dump();
}

std::runtime_error invalid(const std::string& what) {
    return std::runtime_error("transfers.json: " + what);
}

}  // namespace

TransferAuctions::TransferAuctions(const nlohmann::json& catalogue) {
    if (!catalogue.is_object()) throw invalid("not a JSON object");
    borrowers_ = catalogue.value("borrowers", nlohmann::json::object());
    if (!borrowers_.is_object()) throw invalid("\"borrowers\" must be an object");
    const auto transfers = catalogue.find("transfers");
    if (transfers == catalogue.end() || !transfers->is_array())
        throw invalid("\"transfers\" must be an array");
    for (const auto& entry : *transfers) {
        // An entry that is no object gets an empty id, which the next check refuses before it
        // looks for a "sign".
        const std::string id = entry.is_object() ? entryText(entry, "id") : std::string();
        if (id.empty() || entryText(entry, "sign").empty())
            throw invalid("every transfer needs an \"id\" and a \"sign\"");
        if (auctions_.contains(id)) throw invalid("transfer " + id + " is listed twice");
        const std::string borrower = entryText(entry, "borrower");
        if (!borrower.empty() && !borrowers_.contains(borrower))
            throw invalid("transfer " + id + " names borrower " + borrower + ", not in \"borrowers\"");
        Auction auction;
        auction.facts = entry;
        auction.principal = number(entry.value("principal", nlohmann::json()));
        auction.basePrice = number(entry.value("auctionBasePrice", nlohmann::json()));
        auction.maxPrice = number(entry.value("maxPrice", nlohmann::json()));
        auction.joinTimes = static_cast<long long>(number(entry.value("joinTimes", nlohmann::json())));
        // A missing flag counts as 1, so the password is wanted unless the entry says 0 or "0".
        auction.wantsDealPassword = number(entry.value("isDealPassword", nlohmann::json(1))) != 0;
        auctions_[id] = std::move(auction);
        // The map sorts ids as text ("10" before "9"), so the catalogue's order has to be kept
        // apart.
        order_.push_back(id);
    }
}

double TransferAuctions::number(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return 0;
    try {
        // stod() reads the leading number, so "12.5%" gives 12.5; text without one, or out of
        // range, throws and becomes 0.
        return std::stod(value.get<std::string>());
    } catch (const std::exception&) {
        return 0;
    }
}

nlohmann::json TransferAuctions::figure(double value) {
    const double whole = std::trunc(value);
    // Below 1e15 a double holds whole numbers exactly and the cast fits: 5000.0 becomes 5000,
    // while 5000.5 stays as it is.
    if (whole == value && std::fabs(value) < 1e15) return static_cast<long long>(whole);
    return value;
}

const TransferAuctions::Auction* TransferAuctions::find(const std::string& id) const {
    const auto found = auctions_.find(id);
    return found == auctions_.end() ? nullptr : &found->second;
}

const TransferAuctions::Auction* TransferAuctions::findBySign(const std::string& sign) const {
    if (sign.empty()) return nullptr;
    for (const auto& [id, auction] : auctions_) {
        if (entryText(auction.facts, "sign") == sign) return &auction;
    }
    return nullptr;
}

bool TransferAuctions::hasSeller(const std::string& seller) const {
    // An entry without a "seller" reads as "", so an empty argument would otherwise match it.
    if (seller.empty()) return false;
    for (const auto& [id, auction] : auctions_) {
        if (entryText(auction.facts, "seller") == seller) return true;
    }
    return false;
}

nlohmann::json TransferAuctions::borrowerOf(const Auction& auction) const {
    const std::string id = entryText(auction.facts, "borrower");
    if (id.empty()) return nlohmann::json::object();
    // A copy, so adding "borrowerId" leaves the catalogue's own record as it was.
    nlohmann::json facts = borrowers_.value(id, nlohmann::json::object());
    facts["borrowerId"] = id;
    return facts;
}

nlohmann::json TransferAuctions::bidRows(const Auction& auction) const {
    nlohmann::json rows = nlohmann::json::array();
    for (auto bid = auction.bids.rbegin(); bid != auction.bids.rend(); ++bid) {
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(bid->time.time_since_epoch()).count();
        rows.push_back(
            {{"name", bid->name}, {"offer_price", bid->amount}, {"time", {{"time", milliseconds}}}});
    }
    for (const auto& row : auction.facts.value("bids", nlohmann::json::array())) rows.push_back(row);
    return rows;
}

bool TransferAuctions::addBid(const std::string& id, Bid bid) {
    const auto found = auctions_.find(id);
    if (found == auctions_.end()) return false;
    Auction& auction = found->second;
    // A bid of 900 against a highest of 1000 leaves 1000 but still counts in `joinTimes`. The
    // amount is read before the bid is moved into the list.
    if (bid.amount > auction.maxPrice) auction.maxPrice = bid.amount;
    ++auction.joinTimes;
    auction.bids.push_back(std::move(bid));
    return true;
}

}  // namespace standin
