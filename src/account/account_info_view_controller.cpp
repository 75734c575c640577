#include "account/account_info_view_controller.h"

#include "app/menu_content.h"

namespace mw {

AccountInfoViewController::~AccountInfoViewController() = default;

void AccountInfoViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("资料");
}

void AccountInfoViewController::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
