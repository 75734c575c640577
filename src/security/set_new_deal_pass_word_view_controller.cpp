#include "security/set_new_deal_pass_word_view_controller.h"

namespace mw {

SetNewDealPassWordViewController::~SetNewDealPassWordViewController() = default;

void SetNewDealPassWordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("交易密码");
}

}  // namespace mw
