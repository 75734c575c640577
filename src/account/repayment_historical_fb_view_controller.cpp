/*
 * Loads one bill's received payments page by page and shows them as a table with one section per
 * payment. The paged list decides which page is wanted and calls requestData through the function
 * given to it in the header; the task returned there is what replies and failures are later
 * matched with. Replies come back through the client's delegate calls and go straight to the list,
 * whose rows the table methods read. The bill id must be set before the view loads, since loading
 * the view sends the first request.
 */
#include "account/repayment_historical_fb_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "user/current_user.h"

namespace mw {

RepaymentHistoricalFBViewController::~RepaymentHistoricalFBViewController() = default;

void RepaymentHistoricalFBViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void RepaymentHistoricalFBViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Leaving the screen drops the request under way. The client itself is kept, so client() hands
    // out the same one if the screen shows again.
    if (requestClient) requestClient->cancel();
}

void RepaymentHistoricalFBViewController::initData() {
    // collectionArrays is a reference to the list's own rows, so this empties the paged list and
    // not a copy.
    collectionArrays.clear();
}

void RepaymentHistoricalFBViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<RepaymentHistoricalFBViewController>();
    view()->backgroundColor = kPageBackground;
    listView = kit::make<kit::TableView>(kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()),
                                         kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(listView);
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &RepaymentHistoricalFBViewController::headerRereshing);
    // The first load comes last, when the table, its data source and the refresh header are in
    // place for the rows it brings.
    headerRereshing();
}

void RepaymentHistoricalFBViewController::initNavigationBar() {
    setTitle("历史收款记录");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<RepaymentHistoricalFBViewController>(),
                          &RepaymentHistoricalFBViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void RepaymentHistoricalFBViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<NetWorkClient> RepaymentHistoricalFBViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the client refers back weakly; a strong reference would
        // keep the two alive forever.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<RepaymentHistoricalFBViewController>());
    }
    return requestClient;
}

// ---- Loading

void RepaymentHistoricalFBViewController::headerRereshing() {
    // No request is built here: the list picks the page and calls back requestData, with kRefresh
    // as the kind of the page.
    list.pull(kRefresh);
}

void RepaymentHistoricalFBViewController::footerRereshing() {
    list.more(kLoadMore);
}

std::shared_ptr<kit::DataTask> RepaymentHistoricalFBViewController::requestData(
    const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        // With nobody signed in, nothing is sent and the delayed reload below is not scheduled
        // either; the null task tells the list so.
        ReLogin::outTheTimeRelogin(sharedAs<RepaymentHistoricalFBViewController>());
        return nullptr;
    }
    const auto task = client()->requestGet(kServicePath,
                                           {{"OPT", kOperation},
                                            {"body", ""},
                                            {"user_id", user->userId.value_or("")},
                                            {"billId", billId},
                                            {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
                                           PageCursor::tag(page));
    std::weak_ptr<RepaymentHistoricalFBViewController> weak = sharedAs<RepaymentHistoricalFBViewController>();
    // The timer is separate from the request, and cancelling the request does not stop it. It
    // therefore holds the screen weakly and does nothing if the screen is gone by then.
    kit::dispatchAfter(kReloadDelay, [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->listView) return;
        screen->listView->reloadData();
        // The refresh display ends after the delay even when the reply is still on its way, so a
        // slow server does not keep it up.
        screen->list.endRefreshing();
    });
    return task;
}

FinancialBills RepaymentHistoricalFBViewController::paymentFromRow(const kit::Value& row) {
    FinancialBills payment;
    payment.title = displayText(row["borrowTitle"]);
    payment.incomeAmounts = replyDouble(row["repayAmount"]);
    payment.isOverdue = replyInt(row["isOverdue"]);
    // The status that picks the repayment badge comes from "isRepay"; it is a code with several
    // values, not a yes or no.
    payment.status = replyInt(row["isRepay"]);
    return payment;
}

void RepaymentHistoricalFBViewController::httpResponseSuccess(NetWorkClient&,
                                                              const std::shared_ptr<kit::DataTask>& task,
                                                              const kit::Json& reply) {
    const kit::Value answer(reply);
    // A banner appears just for an answer the list reports as refused, and carries the reply's own
    // message.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void RepaymentHistoricalFBViewController::httpResponseFailure(NetWorkClient&,
                                                              const std::shared_ptr<kit::DataTask>& task,
                                                              const kit::Error& error) {
    // The failure goes to the list alone; this screen adds no banner of its own for it.
    list.failed(task, error);
}

void RepaymentHistoricalFBViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Rows

bool RepaymentHistoricalFBViewController::isOverdue(std::int32_t code) {
    // Any code outside these four counts as overdue: 1 and -2 give true, 0 and -5 give false.
    return code != -1 && code != 0 && code != -5 && code != -7;
}

std::string RepaymentHistoricalFBViewController::repayBadge(std::int32_t status) {
    // 0, -3 and -4 show the received badge and -7 shows none. Any other status, such as 1 or -1,
    // falls through to the not-received badge.
    if (status == 0 || status == -3 || status == -4) return FinancialBillsCell::kReceivedBadge;
    if (status == -7) return {};
    return FinancialBillsCell::kNotReceivedBadge;
}

// Cells are recycled, so both branches set the overdue image and the frames of the badge and the
// amount again. Leaving one out would let a row keep the look of the payment it showed before.
void RepaymentHistoricalFBViewController::showPayment(FinancialBillsCell& cell,
                                                      const FinancialBills& payment) {
    const double width = mainScreenSize().width;
    cell.titleLabel->setText(payment.title);
    cell.moneyLabel->setText(kit::format("￥ %.2f", payment.incomeAmounts));
    if (isOverdue(payment.isOverdue)) {
        cell.overdueView->image = kit::Image::named(FinancialBillsCell::kOverdueBadge);
        cell.moneyLabel->setFrame(FinancialBillsCell::moneyFrame(width));
        cell.overdueView->setFrame(FinancialBillsCell::overdueFrame(width));
        cell.repayView->setFrame(FinancialBillsCell::repayFrame(width));
    } else {
        // Without an image the overdue view shows nothing, so its frame can stay where it was.
        cell.overdueView->image = nullptr;
        cell.repayView->setFrame(secondLineBadgeFrame());
        cell.moneyLabel->setFrame(secondLineMoneyFrame());
    }
    const std::string badge = repayBadge(payment.status);
    // An empty name must clear the image, or a recycled cell would go on showing an earlier
    // payment's badge.
    cell.repayView->image = badge.empty() ? nullptr : kit::Image::named(badge);
}

int RepaymentHistoricalFBViewController::numberOfSectionsInTableView(kit::TableView&) {
    // The section number doubles as the index into the rows, which is why cellForRowAtIndexPath
    // looks up indexPath.section and not the row.
    return static_cast<int>(collectionArrays.size());
}

int RepaymentHistoricalFBViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> RepaymentHistoricalFBViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
    // another class; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<FinancialBillsCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<FinancialBillsCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    // list.at answers a pointer that is tested first, so an index without a payment leaves the
    // cell unfilled.
    if (const FinancialBills* payment = list.at(indexPath.section)) showPayment(*cell, *payment);
    return cell;
}

double RepaymentHistoricalFBViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double RepaymentHistoricalFBViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Header and footer both take this gap: a payment occupies 2 + 60 + 2 = 64 points, with 4
    // points between neighbouring rows.
    return kSectionGap;
}

double RepaymentHistoricalFBViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void RepaymentHistoricalFBViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                  const kit::IndexPath& indexPath) {
    // A tap just fades the highlight away; no detail screen opens.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
