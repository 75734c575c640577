#include "funds/baofoo_register_vc.h"

#include "app/menu_content.h"

namespace mw {

BaofooRegisterVC::~BaofooRegisterVC() = default;

void BaofooRegisterVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("宝付注册绑定");
}

void BaofooRegisterVC::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
