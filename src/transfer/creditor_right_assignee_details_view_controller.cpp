/*
 * Describes the assignee's page as data: heading, operation, request key and six rows, which the
 * base class reads to lay out labels, send the request and fill in the reply.
 */
#include "transfer/creditor_right_assignee_details_view_controller.h"

namespace mw {

const CreditorRightDetailsViewController::Side& CreditorRightAssigneeDetailsViewController::assigneeSide() {
    using Page = CreditorRightDetailsViewController;
    // Built once, on the first call, so the returned reference stays valid. The `true` sends an
    // empty signId to the re-login prompt. Each value starts where its caption box ends, as in 10
    // + 60 = 70.
    static const Side side{
        "债权受让详情",
        "56",
        "signId",
        true,
        {
            {"转让人:", 60, &Page::transferName, 70, 180, "transferName", Rendering::Itself},
            {"转让标题:", 75, &Page::transferTitle, 85, 160, "transferTitle", Rendering::Itself},
            // The assignee's principal still to collect is the assignment's own.
            {"待收本金:", 75, &Page::receiveCorpus, 85, 160, "debtAmount", Rendering::Described},
            {"转让底价:", 75, &Page::transferBP, 85, 160, "transferBP", Rendering::Described},
            {"转让截止时间:", 105, &Page::transferDeadline, 115, 160, "transferDeadline",
             Rendering::ToTheSecond},
            {"转让原因:", 75, &Page::transferReason, 85, 160, "transferReason", Rendering::Described},
        }};
    return side;
}

}  // namespace mw
