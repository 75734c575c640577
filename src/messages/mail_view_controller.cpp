#include "messages/mail_view_controller.h"

#include "app/menu_content.h"

namespace mw {

MailViewController::~MailViewController() = default;

void MailViewController::backToSuperView() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
