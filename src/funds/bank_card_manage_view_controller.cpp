#include "funds/bank_card_manage_view_controller.h"

#include "app/menu_content.h"

namespace mw {

BankCardManageViewController::~BankCardManageViewController() = default;

void BankCardManageViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("银行卡");
}

void BankCardManageViewController::backToSuperView() {
    if (backTypeNum != 0) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    MenuContent::backToTabs(*this);
}

}  // namespace mw
