/*
 * Fills in the four kinds of message detail as plain values. Each function returns a fresh kind,
 * and whatever it does not name keeps the default written in the struct. The initialisers have to
 * stay in the order in which the fields are declared.
 */
#include "messages/message_detail_kind.h"

namespace mw {

// Names nothing from the title onwards, so it is titled "消息详情" and is not laid out as a letter. It
// is the one kind with a banner for a transport failure.
MessageDetailKind MessageDetailKind::system() {
    return MessageDetailKind{.loadOperation = 136,
                             .deleteOperation = 82,
                             .deleteSendsUserId = true,
                             .successNotification = "SystemMegSuccess",
                             .transportFailureBanner = "网络异常",
                             .noNetworkBanner = std::nullopt};
}

// The one kind that reports a missing network, and the one whose text may measure up to 999999
// points.
MessageDetailKind MessageDetailKind::inbox() {
    return MessageDetailKind{.loadOperation = 137,
                             .deleteOperation = 84,
                             .deleteSendsUserId = true,
                             .successNotification = "InBoxMegSuccess",
                             .transportFailureBanner = std::nullopt,
                             .noNetworkBanner = "无可用网络",
                             .title = "系统消息",
                             .letter = true,
                             .nameKey = "sender_name",
                             .nameLine = "发件人: %@",
                             .contentHeightLimit = 999999};
}

// The other party here is the receiver, both in the reply's member and in the line shown. The
// delete goes out without the user's id.
MessageDetailKind MessageDetailKind::outbox() {
    return MessageDetailKind{.loadOperation = 135,
                             .deleteOperation = 148,
                             .deleteSendsUserId = false,
                             .successNotification = "OutMegSuccess",
                             .transportFailureBanner = std::nullopt,
                             .noNetworkBanner = std::nullopt,
                             .title = "系统消息",
                             .letter = true,
                             .nameKey = "receiver_name",
                             .nameLine = "收件人: %@",
                             .contentHeightLimit = 9999};
}

// Shares the inbox's name line but reads the name from "name". The delete operation stays at 0,
// the same as the struct's default.
MessageDetailKind MessageDetailKind::question() {
    return MessageDetailKind{.loadOperation = 141,
                             .deleteOperation = 0,
                             .deleteSendsUserId = false,
                             .successNotification = "QuestionBoxMegSuccess",
                             .transportFailureBanner = std::nullopt,
                             .noNetworkBanner = std::nullopt,
                             .title = "系统消息",
                             .letter = true,
                             .nameKey = "name",
                             .nameLine = "发件人: %@",
                             .contentHeightLimit = 9999};
}

}  // namespace mw
