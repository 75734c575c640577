#include "security/accuont_safe_view_controller.h"

#include "app/menu_content.h"

namespace mw {

AccuontSafeViewController::~AccuontSafeViewController() = default;

void AccuontSafeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("安全");
}

void AccuontSafeViewController::backToSuperView() {
    if (backTypeNum == 0) {
        MenuContent::backToTabs(*this);
    } else if (backTypeNum == 1) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
    } else {
        dismissViewController(true);
    }
}

}  // namespace mw
