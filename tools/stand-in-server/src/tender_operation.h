#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"
#include "tender_terms.h"
#include "wire_cipher.h"

namespace standin {

// Operation 16, a tender: "amount" (yuan, or shares of a bid sold in shares)
// in bid "borrowId", with "rateIncrease" (a coupon id or empty) and "dealPwd"
// (the deal password through the wire cipher, looked at only when the bid
// asks for it). Checked in this order against the terms of operation 15: the
// bid is open, the amount is a whole number within the minimum and what is
// still open, the deal password, the coupon, the balance ("可用余额不足…").
// Success takes the money from the available balance and adds it to the
// bid's invested amount and progress, so the next lists and terms show it.
class TenderOperation {
  public:
    static constexpr const char* kCode = "16";

    explicit TenderOperation(std::shared_ptr<const TenderTerms> terms) : terms_(std::move(terms)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    std::shared_ptr<const TenderTerms> terms_;
};

// Registers operations 15 and 16 over operation 15's data file. Throws
// std::runtime_error when the data has no such file.
void addTenderOperations(OperationRegistry& operations, const DataFiles& data);

}  // namespace standin
