/*
 * Puts the tenders held in the account in front of the rows of a data file, then lets
 * DataFileOperation answer from the merged file. The merge is done for each request, whoever asks,
 * and the file's own variants decide what that user gets. install proves that the lender's rows
 * exist, and operator() relies on that.
 */
#include "lender_tenders_operation.h"

#include <stdexcept>

#include "data_file_operation.h"
#include "value_text.h"

namespace standin {

namespace {

// The lender's variant of the file: the one answering its "id", with rows of
// its own.
nlohmann::json* lenderRows(nlohmann::json& data, const std::string& demoUserId) {
    // The condition must be exactly {"id": demoUserId}; a variant with a further condition is
    // passed over. The first match decides: if it has no array at "rows"."from", the result is
    // null and no later variant is tried.
    const auto variants = data.find("variants");
    if (variants == data.end() || !variants->is_array()) return nullptr;
    for (auto& variant : *variants) {
        const nlohmann::json when = variant.value("when", nlohmann::json::object());
        if (when != nlohmann::json{{"id", demoUserId}}) continue;
        const auto rows = variant.find("rows");
        if (rows == variant.end() || !rows->is_object()) return nullptr;
        const auto from = rows->find("from");
        return from != rows->end() && from->is_array() ? &*from : nullptr;
    }
    return nullptr;
}

}  // namespace

void LenderTendersOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end())
        throw std::runtime_error("the data has no 40.json (lender's tenders)");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    LenderTendersOperation self(file->second, profile.value("id", std::string()));
    // This check lets operator() dereference the result of lenderRows without a test, since it
    // searches an unchanged copy of the same data.
    if (lenderRows(self.data_, self.demoUserId_) == nullptr)
        throw std::runtime_error("40.json has no variant listing the demo lender's rows");
    operations.add(kCode, std::move(self));
}

nlohmann::json LenderTendersOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    // Rows are added to a fresh copy. Adding them to data_ itself would repeat the same tenders on
    // each request.
    nlohmann::json data = data_;
    nlohmann::json& rows = *lenderRows(data, demoUserId_);
    nlohmann::json made = nlohmann::json::array();
    const nlohmann::json& tenders = account.tenderRecords();
    // Walking backwards puts the record added last at the front.
    for (auto it = tenders.rbegin(); it != tenders.rend(); ++it) {
        const std::string borrowId = it->value("borrowId", std::string());
        const nlohmann::json* bid = account.findBid(borrowId);
        // An amount that is missing or not a number is shown as zero, and a bid the account does
        // not find gets an empty title.
        const nlohmann::json money = it->value("invest_amount", nlohmann::json(0));
        made.push_back({{"invest_amount", twoDecimals(money.is_number() ? money.get<double>() : 0)},
                        {"time", it->value("time", nlohmann::json())},
                        {"transfer_status", 0},
                        {"bid_id", borrowId},
                        {"title", bid ? bid->value("title", std::string()) : std::string()}});
    }
    rows.insert(rows.begin(), made.begin(), made.end());
    return DataFileOperation(std::move(data))(query, account);
}

}  // namespace standin
