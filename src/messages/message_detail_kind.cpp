#include "messages/message_detail_kind.h"

namespace mw {

MessageDetailKind MessageDetailKind::system() {
    return MessageDetailKind{.loadOperation = 136,
                             .deleteOperation = 82,
                             .deleteSendsUserId = true,
                             .successNotification = "SystemMegSuccess",
                             .transportFailureBanner = "网络异常",
                             .noNetworkBanner = std::nullopt};
}

}  // namespace mw
