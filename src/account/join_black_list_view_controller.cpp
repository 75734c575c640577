#include "account/join_black_list_view_controller.h"

namespace mw {

JoinBlackListViewController::~JoinBlackListViewController() = default;

void JoinBlackListViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(kTitle);
}

}  // namespace mw
