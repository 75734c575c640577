/*
 * Wraps two handlers that are already registered, so that requests in the older form work without
 * a second implementation. Each wrapper holds a copy of the handler it found and calls it for the
 * real work: the code request has its reply altered afterwards, the binding has its query
 * translated beforehand. Other requests pass through unchanged.
 */
#include "bank_chooser_operations.h"

#include "bank_card_operations.h"
#include "service_reply.h"

namespace standin {

namespace {

// The current binding's keys for an older request.
ServiceQuery currentBinding(const ServiceQuery& older, const DemoAccount& account) {
    // Filling in the account's own code lets the translated query pass the binding's code check;
    // the user, number and name are still checked there.
    return ServiceQuery::of({{"OPT", BankCardOperations::kBindCode},
                             {"bankCardNo", older.value("addAccount")},
                             {"accountName", older.value("addAccountName")},
                             {"userId", older.value("id")},
                             {"validateCode", account.demoSmsCode()}});
}

}  // namespace

// The nine banks of the card table come first, then three added here, twelve in all.
nlohmann::json BankChooserOperations::chooserBankNames() {
    nlohmann::json names = BankCardOperations::bankNames();
    for (const char* bank : {"中国光大银行", "浦发银行", "中信银行"}) names.push_back(bank);
    return names;
}

void BankChooserOperations::install(OperationRegistry& operations) {
    const OperationRegistry::Handler* sms = operations.find(BankCardOperations::kSmsCode);
    const OperationRegistry::Handler* bind = operations.find(BankCardOperations::kBindCode);
    // Without both handlers there is nothing to wrap, and neither code is changed.
    if (sms == nullptr || bind == nullptr) return;
    operations.add(BankCardOperations::kSmsCode,
                   [current = *sms](const ServiceQuery& query, DemoAccount& account) {
                       nlohmann::json reply = current(query, account);
                       // Only a successful reply gets the longer list; a refusal keeps its own
                       // content.
                       if (query.has("body") && reply.value("error", "") == ServiceReply::kSuccess)
                           reply["bankCodeNames"] = chooserBankNames();
                       return reply;
                   });
    operations.add(BankCardOperations::kBindCode,
                   [current = *bind](const ServiceQuery& query, DemoAccount& account) {
                       // The presence of the key decides, not its value: an empty "addAccount" is
                       // still translated and then refused as a card number.
                       if (!query.has("addAccount")) return current(query, account);
                       return current(currentBinding(query, account), account);
                   });
}

}  // namespace standin
