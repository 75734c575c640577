/*
 * Lists the borrower's applications, one table section per record, and opens the details of the
 * one tapped. The first load and a pull-down both go through headerRereshing to the list object,
 * which also takes in replies and failures and ends the refresh. requestData sends the query,
 * tagged with its page, and returns the task by which the list object is later told of the
 * outcome. The table counts its sections from dataArrays but reads records through list.at, so the
 * two must stand for the same records.
 */
#include "borrow/apply_record_view_controller.h"

#include "borrow/apply_record_cell.h"
#include "borrow/apply_record_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

ApplyRecordViewController::~ApplyRecordViewController() = default;

std::string ApplyRecordViewController::stateImageName(std::int64_t status) {
    // Statuses 1 and 2 share one picture. A value outside 0 to 3 gives an empty name, which the
    // cell code turns into no picture.
    switch (status) {
        case 0:
            return "state_auditing";
        case 1:
        case 2:
            return "state_audited";
        case 3:
            return "state_waiting_info";
        default:
            return "";
    }
}

// ---- Life

void ApplyRecordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void ApplyRecordViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Stops a load still under way when the screen goes out of sight; before the first request
    // there is no client to cancel.
    if (requestClient) requestClient->cancel();
}

void ApplyRecordViewController::initData() {
    dataArrays.clear();
}

void ApplyRecordViewController::initNavigationBar() {
    setTitle("申请记录");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ApplyRecordViewController>(), &ApplyRecordViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ApplyRecordViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<ApplyRecordViewController>();
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(page->bounds(), kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The list object gets its table and the refresh header is attached before the first pull, so
    // that this load already finds both in place.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &ApplyRecordViewController::headerRereshing);
    headerRereshing();
}

void ApplyRecordViewController::backClick() {
    // Goes to the root of the stack, not to the screen that opened this one.
    if (auto navigation = navigationController()) navigation->popToRootViewController(false);
}

// ---- Requests

std::shared_ptr<NetWorkClient> ApplyRecordViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<ApplyRecordViewController>());
    }
    return requestClient;
}

void ApplyRecordViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> ApplyRecordViewController::requestData(const PageCursor::Page& page) {
    // Without a user nothing is sent and no timer is started; the null task tells the caller that
    // no load is under way.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ApplyRecordViewController>());
        return nullptr;
    }
    // The page travels in the tag alone: the parameters name the operation and the user, and no
    // page number is sent.
    const auto task = client()->requestGet(
        kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", currentUserId()}}, PageCursor::tag(page));
    // The list is redrawn on the clock as well, so a pull-down that is never
    // answered still closes.
    std::weak_ptr<ApplyRecordViewController> weak = sharedAs<ApplyRecordViewController>();
    // Holds the screen weakly, so a pending timer does not keep a closed screen alive; if it is
    // gone by then, the block does nothing.
    kit::dispatchAfter(kReloadDelay, [weak] {
        if (auto self = weak.lock()) {
            self->reloadList();
            self->list.endRefreshing();
        }
    });
    return task;
}

void ApplyRecordViewController::reloadList() {
    // The table is made in initView, and a call before that is harmless.
    if (tableView) tableView->reloadData();
}

// ---- Replies

void ApplyRecordViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    // Drawn as soon as read: the table never counts a list other than the
    // one held. A load given up or overtaken changes nothing.
    const kit::Value answer(reply);
    // The list object judges the answer and takes it in within the same call, so it runs once per
    // reply; a banner appears only for a refusal, with the server's own message.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void ApplyRecordViewController::httpResponseFailure(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Error& error) {
    // Whatever the failure, nothing is told: the list ends the pull-down.
    list.failed(task, error);
}

void ApplyRecordViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int ApplyRecordViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section per record, each with a single row, so the spacing comes from section headers
    // and footers.
    return static_cast<int>(dataArrays.size());
}

int ApplyRecordViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ApplyRecordViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ApplyRecordCell>(table.dequeueReusableCell(ApplyRecordCell::kIdentifier));
    if (!cell)
        cell = kit::make<ApplyRecordCell>(kit::TableViewCellStyle::Default, ApplyRecordCell::kIdentifier);
    const ApplyRecord* found = list.at(indexPath.section);
    // A section with no record behind it gets the cell as it stands, with no text written.
    if (!found) return cell;
    const ApplyRecord& record = *found;
    // Two decimals are forced: 1234.5 reads ￥1234.50.
    cell->moneyLabel->setText(kit::format("￥%.2f", record.amount));
    const std::string state = stateImageName(record.status);
    // The picture is set to null rather than skipped for an unknown status, because a reused cell
    // would otherwise keep the previous record's.
    cell->stateImg->image = state.empty() ? nullptr : kit::Image::named(state);
    cell->timeLabel->setText(record.time);
    return cell;
}

double ApplyRecordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double ApplyRecordViewController::heightForHeaderInSection(kit::TableView&, int) {
    // With the footer's 2 this leaves 4 between neighbouring rows.
    return 2;
}

double ApplyRecordViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void ApplyRecordViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    // Done before the checks, so the highlight fades even when nothing is opened.
    table.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    const ApplyRecord* record = list.at(indexPath.section);
    if (!navigation || !record) return;
    auto details = kit::make<ApplyRecordDetailsViewController>();
    // Must be set before the push: the details screen reads it while loading, and an empty id
    // there ends in an error banner instead of a request.
    details->idStr = std::to_string(record->rowId);
    navigation->pushViewController(details, true);
}

}  // namespace mw
