/*
 * Shows a borrower's facts as a column of text lines, with the bid bar below when it is offered.
 * Loading the view sends one request, and its reply becomes lines in dataArr and then one label
 * per line. The opener has to set borrowerID, creditorId and outTimeNum before the view loads,
 * since the request and the bar read them there. Leaving the page cancels what is still out.
 */
#include "transfer/borrower_info_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/borrower_lines.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "transfer/bid_bar.h"
#include "transfer/loan_detail_share.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kInfoLineLeft = 10;
constexpr double kInfoLineWidth = 250;
constexpr double kInfoLineHeight = 30;

}  // namespace

BorrowerInfoViewController::~BorrowerInfoViewController() = default;

void BorrowerInfoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void BorrowerInfoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Null when no request was ever made, as for a visitor without a user.
    if (requestClient) requestClient->cancel();
}

// Made on first use rather than in the constructor, because sharedAs needs the screen to be owned
// by a shared pointer already. The delegate is weak: the screen owns the client, and a strong link
// back would keep both alive for good.
std::shared_ptr<NetWorkClient> BorrowerInfoViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<BorrowerInfoViewController>());
    }
    return requestClient;
}

void BorrowerInfoViewController::initData() {
    setTitle("借款人信息");
    // Replies append to dataArr, so it is emptied before each load.
    dataArr.clear();
    // Another user's personal facts are for signed-in users only.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowerInfoViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", borrowerID}}, kFacts);
}

void BorrowerInfoViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kit::Color::whiteColor();
    // When the bar is not offered, tenderBtn is left unset.
    if (BidBar::isOffered(outTimeNum)) {
        tenderBtn = BidBar::addTo(view());
        tenderBtn->addTarget(sharedAs<BorrowerInfoViewController>(),
                             &BorrowerInfoViewController::tenderBtnClick, kit::ControlEvent::TouchUpInside);
    }
}

void BorrowerInfoViewController::initNavigationBar() {
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowerInfoViewController>(), &BorrowerInfoViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BorrowerInfoViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

void BorrowerInfoViewController::tenderBtnClick() {
    // creditorId names the transfer to bid on; borrowerID serves only the facts request. The check
    // for a user is left to openBidding.
    BidBar::openBidding(sharedAs<BorrowerInfoViewController>(), creditorId);
}

void BorrowerInfoViewController::ShareClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowerInfoViewController>());
        return;
    }
    shareLoanDetails(kShareBidId);
}

// ---- The facts

void BorrowerInfoViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // Only the facts request may fill the list.
    if (!task || !task->hasTag(kFacts)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    for (std::string& line : borrowerInfoLines(answer)) dataArr.push_back(std::move(line));
    // Starts after the labels already made, so no row is built twice. With no labels and three
    // lines it makes rows 0 to 2, the last at kLinesTop plus twice kLineStep.
    for (std::size_t index = lineLabels.size(); index < dataArr.size(); ++index) {
        lineLabels.push_back(
            UIInitLabel(kit::Rect(kInfoLineLeft, kLinesTop + kLineStep * static_cast<double>(index),
                                  kInfoLineWidth, kInfoLineHeight),
                        LabelLook{.font = kit::Font::systemFont(14)}, dataArr[index], view().get()));
    }
}

void BorrowerInfoViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
