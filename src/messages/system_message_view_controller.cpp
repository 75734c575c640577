#include "messages/system_message_view_controller.h"

#include "app/menu_content.h"

namespace mw {

SystemMessageViewController::~SystemMessageViewController() = default;

void SystemMessageViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("系统消息");
}

void SystemMessageViewController::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
