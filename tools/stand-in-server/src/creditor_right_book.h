#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"

namespace standin {

// The demo lender's own creditor rights as a run changes them: the transfers
// it put up (data/45.json's "transfers", by "sign") and the rights it bids on
// or was offered (data/53.json's "assignments", by "signId", each on the
// transfer "sign" of another lender). The two lists (45, 53), the auction of
// its own transfer and its close (47, 158), the directed offers (59, 60, 51)
// and a new application (43) all read and change this one book, so a change
// shows in the next list. Rows keep the members the lists send; the "time"
// members ("end_time", "transaction_time") are {"time": milliseconds} or null.
class CreditorRightBook {
  public:
    // `transfers` and `assignments` are arrays of rows. Throws
    // std::runtime_error for a row without its "sign" (transfers) or "signId"
    // (assignments), or one of them twice.
    CreditorRightBook(nlohmann::json transfers, nlohmann::json assignments);

    // The book over data/45.json and data/53.json, shared by every operation
    // that installs with it. Throws std::runtime_error naming what is missing.
    static std::shared_ptr<CreditorRightBook> load(const DataFiles& data);

    // Newest first, as the lists show them.
    nlohmann::json& transfers() { return transfers_; }
    const nlohmann::json& transfers() const { return transfers_; }
    nlohmann::json& assignments() { return assignments_; }
    const nlohmann::json& assignments() const { return assignments_; }

    // The row, or nullptr when the book has none.
    nlohmann::json* transfer(const std::string& sign);
    nlohmann::json* assignment(const std::string& signId);
    // The demo lender's assignment on the transfer `sign`, or nullptr.
    nlohmann::json* assignmentOnTransfer(const std::string& sign);

    // Puts a new transfer at the head of the list. Throws std::runtime_error
    // when its "sign" is missing or already taken.
    void addTransfer(nlohmann::json row);
    // A sign no transfer has yet ("ts-8109", "ts-8110", …).
    std::string nextTransferSign() const;

  private:
    nlohmann::json transfers_;
    nlohmann::json assignments_;
};

}  // namespace standin
