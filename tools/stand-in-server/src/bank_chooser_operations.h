#pragma once

#include <nlohmann/json.hpp>

#include "operation_registry.h"

namespace standin {

// The older card screens' side of the bank card operations, laid over
// BankCardOperations (installed after it):
//
//   167 with "body" (the bank chooser's request): "bankCodeNames" holds a
//       bank for each icon the chooser knows and one (中国民生银行) it does not
//   99  with the older keys ("addAccount" present): binds "addAccount" in
//       "addAccountName" for the user "id" through the current binding; the
//       older form sends no code, and its bank, province, city and branch are
//       not kept
class BankChooserOperations {
  public:
    static void install(OperationRegistry& operations);

    static nlohmann::json chooserBankNames();
};

}  // namespace standin
