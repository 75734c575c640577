#include "funds/authorise_name_vc.h"

#include "app/menu_content.h"

namespace mw {

AuthoriseNameVC::~AuthoriseNameVC() = default;

void AuthoriseNameVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("实名认证");
}

void AuthoriseNameVC::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
