#pragma once

#include "funds/add_bank_v_card_view_controller.h"

namespace frontend {

// The card screen showing its older form (name, card number, bank, region,
// branch) in place of the current one, which is all the client ever loads.
class OlderBankCardFormHost : public mw::AddBankVCardViewController {
  public:
    ~OlderBankCardFormHost() override;

    void viewDidLoad() override;
};

}  // namespace frontend
