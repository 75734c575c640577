/*
 * Describes the transferor's page as data for the shared base class: heading, operation, request
 * key and five rows. No row names the transferor, so transferName stays null on this page.
 */
#include "transfer/creditor_right_transfer_details_view_controller.h"

namespace mw {

const CreditorRightDetailsViewController::Side& CreditorRightTransferDetailsViewController::transferorSide() {
    using Page = CreditorRightDetailsViewController;
    // The `false` lets the request go out even with an empty sign. Caption boxes run past the
    // values' x, so a caption's text must end before it. FloorPrice adds two decimals and the unit
    // to the price.
    static const Side side{
        "转让债权详情",
        "49",
        "sign",
        false,
        {
            {"转让标题:", 150, &Page::transferTitle, 80, 160, "transferTitle", Rendering::Itself},
            {"待收本金:", 150, &Page::receiveCorpus, 80, 160, "receiveCorpus", Rendering::Itself},
            {"转让底价:", 150, &Page::transferBP, 80, 160, "transferBP", Rendering::FloorPrice},
            {"转让截止时间:", 150, &Page::transferDeadline, 110, 160, "transferDeadline",
             Rendering::ToTheSecond},
            {"转让原因:", 150, &Page::transferReason, 80, 160, "transferReason", Rendering::Described},
        }};
    return side;
}

}  // namespace mw
