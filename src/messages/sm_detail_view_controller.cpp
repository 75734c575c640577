#include "messages/sm_detail_view_controller.h"

namespace mw {

SMDetailViewController::~SMDetailViewController() = default;

void SMDetailViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("消息详情");
}

}  // namespace mw
