/*
 * Offers, builds and answers the bid button that a transfer's side pages share. A page asks
 * whether to offer the bar, adds it, wires the returned button itself and sends the tap back here
 * with its creditor id.
 */
#include "transfer/bid_bar.h"

#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/auction_view_controller.h"
#include "user/current_user.h"

namespace mw {

bool BidBar::isOffered(std::int64_t outTimeNum) {
    // Every value but 1 counts as still open, 0 included.
    return currentUser() != nullptr && outTimeNum != 1;
}

std::shared_ptr<kit::Button> BidBar::addTo(const std::shared_ptr<kit::View>& view) {
    const kit::Rect bounds = view->bounds();
    // Placed from the view's present height: 600 high puts the bar at 556.
    auto bar = UIInitView(view, kit::Color::whiteColor(),
                          kit::Rect(0, bounds.height() - kHeight, bounds.width(), kHeight));
    // It stays at the foot when the container later fits the page below its bar.
    bar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    auto button = UIInitButton(
        kit::Rect(0, 0, mainScreenSize().width, kHeight),
        ButtonLook{.highlightedTitleColor = kit::Color::whiteColor(), .background = kBorrowGreen},
        std::string(kTitle));
    button->titleLabel()->setFont(arialBold(15));
    bar->addSubview(button);
    return button;
}

void BidBar::openBidding(const std::shared_ptr<kit::ViewController>& page, const std::string& creditorId) {
    // Checked again at the tap, since the user may be gone since the bar was built.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(page);
        return;
    }
    auto navigation = page->navigationController();
    if (!navigation) return;
    auto auction = kit::make<AuctionViewController>();
    // Set before the push, because the bidding screen sends this id as soon as its view loads.
    auction->creditorId = creditorId;
    navigation->pushViewController(auction, true);
}

}  // namespace mw
