#include "account/bill_manage_view_controller.h"

#include "app/menu_content.h"

namespace mw {

BillManageViewController::~BillManageViewController() = default;

void BillManageViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("我的投资");
}

void BillManageViewController::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
