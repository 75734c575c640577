/*
 * Builds the market's answer in steps: one row for each auction in catalogue order, a stable sort,
 * the selection rules of the data file, the times, and last the reply template. Rows carry their
 * times as offsets in seconds through sorting and selection, where plain numbers are easy to
 * compare, and only the selected rows get real moments. The object itself holds just the data
 * file; the auctions are passed in with each request, so a new bid shows in the next answer.
 */
#include "transfer_market_operation.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "row_selection.h"
#include "server_time.h"

namespace standin {

namespace {

// A missing member or text without a number counts as 0, and strtod() takes a leading number, so
// "12.5%" sorts as 12.5.
double marketFigure(const nlohmann::json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end()) return 0;
    if (found->is_number()) return found->get<double>();
    if (found->is_string()) return std::strtod(found->get<std::string>().c_str(), nullptr);
    return 0;
}

// The rows in the order "orderType" asks: an odd code the larger (or the
// sooner ending, or the quality) rows first, the even code after it the other
// way round; anything else keeps the file's order.
void sortRows(nlohmann::json& rows, const std::string& orderType) {
    const char* key = nullptr;
    bool largestFirst = true;
    if (orderType == "1" || orderType == "2") key = "debt_amount";
    if (orderType == "3" || orderType == "4") key = "apr";
    if (orderType == "5" || orderType == "6") key = "endsInSeconds";
    if (orderType == "7" || orderType == "8") key = "is_quality_debt";
    if (key == nullptr) return;
    // The last digit gives the direction: "3" puts the highest "apr" first, "4" the lowest. For
    // the end time the direction is turned round, so "5" sorts the offsets upwards.
    const bool odd = (orderType.back() - '0') % 2 == 1;
    // Time counts the other way: the soonest end first.
    largestFirst = std::string(key) == "endsInSeconds" ? !odd : odd;
    const auto value = [key](const nlohmann::json& row) {
        // This member is a boolean, which marketFigure() would read as 0 for every row, so it is
        // mapped to 1 or 0 here.
        if (std::string(key) == "is_quality_debt") return row.value(key, false) ? 1.0 : 0.0;
        return marketFigure(row, key);
    };
    // Stable, so rows with equal values keep the catalogue's order in both directions. The
    // comparisons must stay strict, as the sort requires; `>=` would break it.
    std::stable_sort(rows.begin(), rows.end(), [&](const nlohmann::json& a, const nlohmann::json& b) {
        return largestFirst ? value(a) > value(b) : value(a) < value(b);
    });
}

// A transfer as the market lists it, its times still offsets: searched by
// "title" and "transfer_reason", filtered by "apr", "debt_amount" and
// "loan_type_id".
nlohmann::json marketRow(const TransferAuctions::Auction& auction) {
    // Amounts and the bid count come from the auction's live fields, the other members from the
    // catalogue entry. A member the entry lacks becomes null, apart from the quality flag, which
    // becomes false.
    const nlohmann::json& facts = auction.facts;
    return {{"id", facts.value("id", nlohmann::json())},
            {"title", facts.value("title", nlohmann::json())},
            {"transfer_reason", facts.value("reason", nlohmann::json())},
            {"apr", facts.value("apr", nlohmann::json())},
            {"is_quality_debt", facts.value("isQuality", false)},
            {"endsInSeconds", facts.value("endsInSeconds", nlohmann::json())},
            {"repaysInSeconds", facts.value("repaysInSeconds", nlohmann::json())},
            {"debt_amount", TransferAuctions::figure(auction.principal)},
            {"transfer_price", TransferAuctions::figure(auction.basePrice)},
            {"max_price", TransferAuctions::figure(auction.maxPrice)},
            {"join_times", auction.joinTimes},
            {"loan_type_id", facts.value("loanType", nlohmann::json())}};
}

// "$rows" and "$total" anywhere in the reply.
void fillPlaceholders(nlohmann::json& reply, const RowSelection::Result& selected) {
    if (reply.is_string()) {
        // The whole string must match; "$rows" inside a longer text is left alone.
        if (reply == "$rows")
            reply = selected.rows;
        else if (reply == "$total")
            reply = selected.total;
        // Returning here keeps the inserted rows from being searched in turn, so a transfer titled
        // "$total" keeps its title.
        return;
    }
    if (reply.is_object() || reply.is_array()) {
        for (auto& member : reply) fillPlaceholders(member, selected);
    }
}

}  // namespace

TransferMarketOperation::TransferMarketOperation(nlohmann::json data) : data_(std::move(data)) {}

void TransferMarketOperation::install(OperationRegistry& operations, const DataFiles& data) {
    // Looked up at registration, so a missing file stops the start and not the first request.
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end())
        throw std::runtime_error(std::string("the data has no ") + kCode + ".json");
    const TransferMarketOperation market(file->second);
    operations.add(kCode, [market](const ServiceQuery& query, DemoAccount& account) {
        return market.answer(query, account.transferAuctions(), std::chrono::system_clock::now());
    });
}

nlohmann::json TransferMarketOperation::answer(const ServiceQuery& query, const TransferAuctions& transfers,
                                               std::chrono::system_clock::time_point now) const {
    // A copy, because this request's rows are written into it below while `data_` stays the same
    // for later requests.
    nlohmann::json rules = data_.value("rows", nlohmann::json::object());
    nlohmann::json rows = nlohmann::json::array();
    // The catalogue's constructor adds an id to the order and to the map together, so find() is
    // not null for an id from ids().
    for (const std::string& id : transfers.ids()) rows.push_back(marketRow(*transfers.find(id)));
    // Sorting has to come before the selection, or a page would be cut from unsorted rows and only
    // sorted within itself.
    sortRows(rows, query.value("orderType"));
    rules["from"] = rows;
    RowSelection::Result selected = RowSelection::select(rules, query, nlohmann::json::array());
    for (auto& row : selected.rows) {
        row["end_time"] = timeObject(row.value("endsInSeconds", nlohmann::json()), now);
        row["repayment_time"] = timeObject(row.value("repaysInSeconds", nlohmann::json()), now);
        // The offsets and the loan type served only sorting, filtering and the times above, so
        // they are dropped before the reply.
        row.erase("endsInSeconds");
        row.erase("repaysInSeconds");
        row.erase("loan_type_id");
    }
    nlohmann::json reply = data_.value("reply", nlohmann::json::object());
    fillPlaceholders(reply, selected);
    return reply;
}

}  // namespace standin
