#pragma once

#include <chrono>
#include <nlohmann/json.hpp>

namespace standin {

// Operation 11 asked without "userId", as the older bid detail asks it: the
// bid's reply of the newer detail, with "remainTime" as the end's text
// ("yyyy-MM-dd HH:mm:ss", GMT+0800) and the older screen's keys: purpose,
// type, state, term, repayment date, partner, the borrower's marks and
// records, the required materials ("list"; one without a picture, one not to
// be seen), the borrower's history and the tender award ("bonus").
class SecondBidDetail {
  public:
    // `reply` is the newer detail's reply for `bid` (a row of the catalogue);
    // `end` the bid's end.
    static nlohmann::json reshape(nlohmann::json reply, const nlohmann::json& bid,
                                  std::chrono::system_clock::time_point end);
};

}  // namespace standin
