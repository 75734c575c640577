#include "account/two_code_view_controller.h"

#include "app/menu_content.h"

namespace mw {

TwoCodeViewController::~TwoCodeViewController() = default;

void TwoCodeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("我要推广");
}

void TwoCodeViewController::backToSuperView() {
    if (backTypeNum != 0) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    MenuContent::backToTabs(*this);
}

}  // namespace mw
