/*
 * Shows the user's coupons as a paged table and lets an unused one be given away. Page requests
 * start in the refresh controls, go through `list` to sendPage, and come back through
 * httpResponseSuccess to readPage; the redraw then sorts the rows before the table reloads. A
 * give-away runs from optBtnClick through the alert to giveRate, and its answer ends in showGiven
 * or httpResponseFailure. Both kinds of request share one client, so the replies are told apart by
 * their tags, and giveGate_ holds back a second gift while one is undecided.
 */
#include "info/rate_increase_vc.h"

#include <algorithm>

#include "info/rate_increase_cell.h"
#include "kit/foundation/format.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr const char* kRateCellIdentifier = "cellStr";
// The index of "确定", the one button listed after the cancel button; any other index closes the
// alert without sending.
constexpr int kConfirmIndex = 1;
// What a request that brought no reply shows.
constexpr const char* kServerFailure = "服务器维护中";

}  // namespace

RateIncreaseVC::~RateIncreaseVC() = default;

void RateIncreaseVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(kTitle);
    // Without a user there is nothing to ask for: the page stops here with no table and no refresh
    // control, so nothing later can start a request from them.
    if (currentUserId().empty()) {
        showTextBanner("请先登录");
        return;
    }
    const auto self = sharedAs<RateIncreaseVC>();
    const double width = mainScreenSize().width;
    const double q = width / 4;
    auto header = UIInitView(view(), kit::Color::clear(), kit::Rect(0, 0, width, kHeaderHeight));
    // The names stand over the columns of RateIncreaseCell, so a change of widths has to be made
    // in both. The last one is wider than the button but shares its centre: at a width of 320 it
    // spans 255 to 315 and the button 260 to 310, both centred on 285.
    const LabelLook columnLook{
        .font = kit::Font::systemFont(14), .textColor = kHintGrey, .alignment = kit::TextAlignment::Center};
    UIInitLabel(kit::Rect(0, 10, q - 30, 20), columnLook, std::string("年利率"), header.get());
    UIInitLabel(kit::Rect(q - 30, 10, q + 70, 20), columnLook, std::string("到期时间"), header.get());
    UIInitLabel(kit::Rect(2 * q + 40, 10, q - 20, 20), columnLook, std::string("状态"), header.get());
    UIInitLabel(kit::Rect(3 * q + 15, 10, q - 20, 20), columnLook, std::string("操作"), header.get());

    // Below the column names down to the bottom of the page, wherever the
    // container puts the page's lower edge.
    listView = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                               kit::TableViewCellSeparatorStyle::SingleLine,
                               kit::Rect(0, kHeaderHeight, width, view()->bounds().height() - kHeaderHeight));
    listView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    DataHelper::setExtraCellLineHidden(listView);
    list.showIn(listView);

    // The first page loads through the pull-down, once the list shows.
    kit::RefreshHeader::attach(*listView, self, &RateIncreaseVC::headFresh)->beginRefreshingAndRun();
}

void RateIncreaseVC::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Cancels what is still out when the page goes. A cancelled page ends quietly in
    // httpResponseFailure, but a give-away cut off here may still count as lost there.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> RateIncreaseVC::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the client points back weakly; a strong pointer would
        // keep both alive for good.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RateIncreaseVC>());
    }
    return requestClient;
}

// ---- Loading

void RateIncreaseVC::headFresh() {
    list.pull();
}

void RateIncreaseVC::requestData() {
    list.reload();
}

void RateIncreaseVC::getMoreData() {
    // While a page is out, its reply ends the indicator.
    list.more();
}

std::shared_ptr<kit::DataTask> RateIncreaseVC::sendPage(const PageCursor::Page& page) {
    // The tag is what lets list.take and list.failed recognise the task as this page when it ends.
    return client()->requestGet(kServicePath,
                                {{"OPT", kListOperation},
                                 {"userId", currentUserId()},
                                 {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
                                PageCursor::tag(page));
}

void RateIncreaseVC::sortData() {
    // The partition is stable, so the server's order survives within each part: states 2, 1, 3, 1
    // become 1, 1, 2, 3. It runs before the table reloads, which keeps row numbers and button tags
    // in step with the sorted array.
    std::stable_partition(
        dataArray.begin(), dataArray.end(),
        [](const std::shared_ptr<RaiseInterestModel>& coupon) { return coupon->status == 1; });
}

// ---- Giving away

void RateIncreaseVC::optBtnClick(kit::Button& sender) {
    // A gift that is still out, or whose answer was lost, keeps the alert from opening at all.
    if (!giveGate_.isOpen()) return;
    // The tag is the row number set in cellForRowAtIndexPath; a row that the list no longer has
    // gives null and ends the tap.
    const auto* coupon = list.at(sender.tag);
    if (!coupon) return;
    // The record and its id are fixed at the tap, so a reload while the alert is open cannot turn
    // the gift into another coupon.
    selectedModel = *coupon;
    rateId = selectedModel->interestId;
    auto alert = kit::make<kit::AlertView>("", "赠送加息劵", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    alert->alertViewStyle = kit::AlertViewStyle::PlainTextInput;
    // Kept in a member because giveRate reads the text later, from the alert's handler, which is
    // not handed the field.
    field = alert->textFieldAtIndex(0);
    field->returnKeyType = kit::ReturnKeyType::Done;
    field->placeholder = "请输入赠送人的用户名或手机号";
    // The handler holds the screen weakly: if the screen has gone by the time a button is pressed,
    // nothing is sent.
    std::weak_ptr<RateIncreaseVC> weak = sharedAs<RateIncreaseVC>();
    alert->showWithHandler([weak](kit::AlertView&, int buttonIndex) {
        if (buttonIndex != kConfirmIndex) return;
        if (auto screen = weak.lock()) screen->giveRate();
    });
}

void RateIncreaseVC::giveRate() {
    // Asked again, as time passes between the tap that opened the alert and its confirmation.
    if (!giveGate_.isOpen()) return;
    const std::string recipient = field ? field->text() : std::string();
    if (recipient.empty()) {
        showTextBanner("输入的用户名为空");
        return;
    }
    auto task = client()->requestGet(kServicePath,
                                     {{"OPT", kGiveOperation},
                                      {"userId", currentUserId()},
                                      {"rateIncrease", rateId},
                                      {"userName", recipient}},
                                     kGiveTag);
    giveGate_.hold(task);
    // The key is the bare address of the task, which a later task may get again. Success and
    // failure both erase the entry, so an old coupon is not found under a new task. A request that
    // gave no task gets no entry.
    if (task) giving_[task.get()] = selectedModel;
}

// ---- Replies

void RateIncreaseVC::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                         const kit::Json& reply) {
    if (!task) return;
    const kit::Value answer(reply);
    // The list is offered the reply first and settles it if it is a page; a give-away is picked
    // out by its tag further down.
    const auto taken = list.take(task, answer);
    if (taken.refused()) showTextBanner(replyMessage(answer));
    // The first page lists the coupons afresh: a gift whose answer was
    // lost shows there as given or not.
    if (taken.firstPage()) giveGate_.readBack(task);
    if (task->hasTag(kGiveTag)) showGiven(task, answer);
}

std::optional<std::vector<std::shared_ptr<RaiseInterestModel>>> RateIncreaseVC::readPage(
    const kit::Value& reply) {
    auto coupons = rowsOf<std::shared_ptr<RaiseInterestModel>>(reply["rateIncreaseList"],
                                                               &RaiseInterestModel::fromReply);
    // The footer is attached once, by the first page that has rows and a large enough total: 20
    // brings it, 19 does not. Later pages find it in place and add no second one.
    if (!coupons.empty() && replyInt(reply["total"]) >= kPagedTotal && !kit::LoadMoreFooter::of(*listView)) {
        kit::LoadMoreFooter::attach(*listView, sharedAs<RateIncreaseVC>(), &RateIncreaseVC::getMoreData);
    }
    return coupons;
}

void RateIncreaseVC::showGiven(const std::shared_ptr<kit::DataTask>& task, const kit::Value& answer) {
    // The entry is taken out before the answer is judged, so a refused gift leaves nothing behind
    // either.
    const auto given = giving_.find(task.get());
    std::shared_ptr<RaiseInterestModel> coupon;
    if (given != giving_.end()) {
        coupon = given->second;
        giving_.erase(given);
    }
    // Like a page's, a give-away's answer ends the refresh controls.
    list.endRefreshing();
    if (!isSuccess(answer)) {
        showTextBanner(replyMessage(answer));
        return;
    }
    showTextBanner("赠送成功");
    // A pull-down since the request may have replaced the rows: then there is
    // nothing left here to mark.
    if (!coupon || std::find(dataArray.begin(), dataArray.end(), coupon) == dataArray.end()) return;
    // The shared record itself is changed, so the redraw does the rest: the coupon sorts behind
    // the unused ones, reads "已赠送" and has its button disabled.
    coupon->status = 3;
    list.redraw();
}

void RateIncreaseVC::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                         const kit::Error& error) {
    // The list judges the failure first. A failed page is reported here, one given up or cancelled
    // ends silently, and whatever is not a page goes on below as a give-away.
    switch (list.failed(task, error)) {
        case PagedList::Failure::Failed:
            showErrorBanner(kServerFailure);
            return;
        case PagedList::Failure::GivenUp:
        case PagedList::Failure::Cancelled:
            return;
        case PagedList::Failure::NotAPage:
            break;
    }
    // A give-away.
    if (task) giving_.erase(task.get());
    list.endRefreshing();
    // A gift whose answer never came may have been made: the user is told,
    // and no coupon goes before the list has been read again.
    const bool lost = giveGate_.lost(task);
    // A cancellation is normally silent, but not for a lost gift: that one shows the banner and
    // reloads page 1, whose reply reaches giveGate_.readBack.
    if (error.isCancellation() && !lost) return;
    showErrorBanner(kServerFailure);
    if (lost) requestData();
}

bool RateIncreaseVC::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                 const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

// ---- Table

int RateIncreaseVC::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray.size());
}

std::shared_ptr<kit::TableViewCell> RateIncreaseVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<RateIncreaseCell>(table.dequeueReusableCell(kRateCellIdentifier));
    if (!cell) {
        // Made, it has built its parts once: a second build would leave a
        // button of its own, never disabled, under the one the coupon sets.
        cell = kit::make<RateIncreaseCell>(kit::TableViewCellStyle::Default, kRateCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        // The target is added when the cell is made, not when it is reused; otherwise a recycled
        // cell would gather targets and one tap would call optBtnClick several times.
        cell->optBtn->addTarget(sharedAs<RateIncreaseVC>(), &RateIncreaseVC::optBtnClick,
                                kit::ControlEvent::TouchUpInside);
    }
    // Written on every use, since a recycled cell still carries the row number of its earlier
    // place.
    cell->optBtn->tag = indexPath.row;
    cell->setCellModel(dataArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double RateIncreaseVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void RateIncreaseVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
