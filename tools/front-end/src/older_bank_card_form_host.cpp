/*
 * Loads the card screen its own way: the base controller's step first, then the bank-selection
 * observer, then the form's data and views.
 */
#include "older_bank_card_form_host.h"

#include "kit/foundation/notification_center.h"

namespace frontend {

OlderBankCardFormHost::~OlderBankCardFormHost() = default;

void OlderBankCardFormHost::viewDidLoad() {
    // Names BaseVC outright, so a viewDidLoad of AddBankVCardViewController itself is passed over.
    mw::BaseVC::viewDidLoad();
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<mw::AddBankVCardViewController>(),
                                                         kSelectBankNotification,
                                                         &mw::AddBankVCardViewController::selectBank);
    initData();
    initView();
}

}  // namespace frontend
