#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// Setting and changing the demo lender's deal password, which the account
// holds (DemoAccount::isDealPassword), so the tender, the bids and the bill
// repayment check the new one next. Both need the user "id", the account's
// safe phone as "cellPhone" with the SMS code sent to it (operation 4) as
// "randomCode", and "newdealpwd" a password the sign-up would take.
// - 103 sets it. Its request carries no proof of the recovery steps before
//   it, so it is accepted only within SecurityChecks::kLasts after the SMS
//   code was checked (operation 5) and, once a deal password exists, after
//   the safety answers too (operation 102); it uses those steps up.
// - 104 changes it: "currentdealpwd" must be the current one.
class DealPasswordOperations {
  public:
    static constexpr const char* kSet = "103";
    static constexpr const char* kChange = "104";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    DealPasswordOperations(std::string demoUserId, WireCipher cipher,
                           Clock clock = std::chrono::system_clock::now);

    // Registers 103 and 104 for the demo lender of data/account.json.
    static void install(OperationRegistry& operations, const DataFiles& data, const WireCipher& cipher);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json set(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json change(const ServiceQuery& query, DemoAccount& account) const;

  private:
    // The refusal of the checks both share, or null when they pass.
    nlohmann::json refusal(const ServiceQuery& query, const DemoAccount& account) const;

    std::string demoUserId_;
    WireCipher cipher_;
    Clock clock_;
};

}  // namespace standin
