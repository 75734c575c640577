#include "account/capital_view_controller.h"

#include "app/menu_content.h"

namespace mw {

CapitalViewController::~CapitalViewController() = default;

void CapitalViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("我的账户");
}

void CapitalViewController::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
