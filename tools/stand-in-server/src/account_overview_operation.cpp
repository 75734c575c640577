/*
 * Wraps the handler already registered for the same operation and adds overview fields to its
 * reply. Install therefore has to run after that handler is registered. For the demo lender a
 * successful reply gets the fixed figures from the data file, then values computed from the live
 * account.
 */
#include "account_overview_operation.h"

#include <cstdio>
#include <stdexcept>

#include "value_text.h"

namespace standin {

void AccountOverviewOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const OperationRegistry::Handler* earlier = operations.find(kCode);
    if (!earlier) throw std::runtime_error("operation 164 has no balance handler to add the overview to");
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end() || !file->second.contains("figures") ||
        !file->second.at("figures").is_object())
        throw std::runtime_error("164.json has no \"figures\" object");
    const nlohmann::json& id = data.account().at("profile").at("id");
    const AccountOverviewOperation overview(file->second.at("figures"),
                                            id.is_string() ? id.get<std::string>() : id.dump());
    // The earlier handler is captured by value: the pointer leads into the registry, whose entry
    // for this code is being taken over.
    operations.add(kCode, [overview, balances = *earlier](const ServiceQuery& query, DemoAccount& account) {
        nlohmann::json reply = balances(query, account);
        return overview.isDemoUser(query) ? overview.answer(std::move(reply), account) : reply;
    });
}

nlohmann::json AccountOverviewOperation::answer(nlohmann::json balances, const DemoAccount& account) const {
    // Only a reply with error "-1" is extended; a failure passes through untouched.
    if (balances.value("error", std::string()) != "-1") return balances;
    for (const auto& [key, value] : figures_.items()) balances[key] = value;
    // Set after the figures, so the live values win over same-named keys. A total of 1000 with 800
    // available freezes 200.
    balances["freeze_amount"] = twoDecimals(account.accountAmount() - account.availableBalance());
    balances["hasBanks"] = account.bankCard() ? "1" : "0";
    return balances;
}

}  // namespace standin
