#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 11, one bid's detail by "borrowId": the bid's figures from the
// live catalogue (so a tender's progress shows), the borrower facts, the
// description and the pictures from data/11.json, the server's present time
// and the bid's end ("remainTime" as {"time": milliseconds}). A bid ends a
// fixed time after the server started (the data's "remainSeconds"), so its
// countdown runs down while the server runs. An unknown id is refused.
class BidDetailOperation {
  public:
    static constexpr const char* kCode = "11";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `data` is data/11.json; `clock` the server's clock (the start is read once, here).
    explicit BidDetailOperation(nlohmann::json data, Clock clock = std::chrono::system_clock::now);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

    // The signed ids the detail gives bid `id` ("bidIdSign") and its borrower
    // ("bidUserIdSign"); every demo bid has a borrower of its own.
    static std::string bidSign(const std::string& id) { return "bid-" + id; }
    static std::string borrowerSign(const std::string& id) { return "borrower-" + id; }

  private:
    nlohmann::json factsFor(const ServiceQuery& query) const;

    nlohmann::json data_;
    Clock clock_;
    std::chrono::system_clock::time_point start_;
};

}  // namespace standin
